#include "ui/SideDescription.h"

#include "ui/MessageIds.h"

namespace ui {
namespace {

constexpr Column kMailColumns[] = {
    {Field::Name, message::kNameTitle, 120},
    {Field::Number, message::kNumberTitle, 60},
    {Field::Address, message::kMailAddressTitle, 200},
    {Field::Comment, message::kCommentTitle, 75},
};

constexpr Column kPcColumns[] = {
    {Field::Name, message::kNameTitle, 120},         {Field::Number, message::kNumberTitle, 60},
    {Field::Address, message::kPcAddressTitle, 150}, {Field::Folder, message::kFolderTitle, 75},
    {Field::Comment, message::kCommentTitle, 75},
};

const SideDescription kMail = {
    .side = book::Side::Mail,
    .columns = kMailColumns,
    .address = {book::MailAddress, ImgMailAddress, 143, EditorKind::MailAddress,
                message::kNewMailAddressTitle, message::kEditMailAddressTitle, false},
    .group = {book::MailGroup, ImgMailGroup, 139, EditorKind::MailGroup,
              message::kNewMailGroupTitle, message::kEditMailGroupTitle, false},
    .groupsShowAddress = true,
};

const SideDescription kPc = {
    .side = book::Side::Pc,
    .columns = kPcColumns,
    .address = {book::PcAddress, ImgPcAddress, 144, EditorKind::PcAddress,
                message::kNewPcAddressTitle, message::kEditPcAddressTitle, false},
    .group = {book::PcGroup, ImgPcGroup, 137, EditorKind::PcGroup, message::kNewPcGroupTitle,
              message::kEditPcGroupTitle, true},
    .groupsShowAddress = false,
};

}  // namespace

int SideDescription::ColumnOf(Field field) const {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].field == field) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const SideDescription& Describe(book::Side side) {
    return side == book::Side::Mail ? kMail : kPc;
}

const SideDescription* DescribeShown(std::optional<book::Side> side) {
    return side ? &Describe(*side) : nullptr;
}

}  // namespace ui
