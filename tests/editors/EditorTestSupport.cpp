#include "EditorTestSupport.h"

#include <algorithm>

#include <QRegularExpression>

#include "framework/MessageBox.h"
#include "framework/ModalDialog.h"
#include "framework/ModalDialogHook.h"
#include "platform/NameFolding.h"
#include "platform/ProcessLocale.h"
#include "platform/SharedMemoryBlock.h"
#include "support/ByteFiles.h"
#include "ui/BuiltInTexts.h"
#include "ui/SideDescription.h"

namespace editortest {
namespace {

struct TaggedLanguage {
    const char* tag;
    std::uint32_t id;
};

constexpr TaggedLanguage kTaggedLanguages[] = {
    {"en", 1033}, {"ja", 1041}, {"tw", 1028}, {"de", 1031}};

QByteArray TaggedCatalogue() {
    QByteArray text;
    for (const TaggedLanguage& language : kTaggedLanguages) {
        text += "[" + QByteArray::number(language.id) + "]\n";
        const std::pair<int, int> ranges[] = {{200, 215}, {300, 322}, {400, 405}, {1000, 1021}};
        for (const auto& [first, last] : ranges) {
            for (int number = first; number <= last; ++number) {
                text += QByteArray::number(number) + "=" + language.tag + "-" +
                        QByteArray::number(number) + "\n";
            }
        }
    }
    return text;
}

}  // namespace

bool FakeAddressList::IsTextInListColumn(std::string_view text, ui::Field field) const {
    // The fake list shows names and numbers only: any other field holds nothing.
    if (field != ui::Field::Name && field != ui::Field::Number) {
        asked.push_back("other: " + std::string(text));
        return false;
    }
    const bool name = field == ui::Field::Name;
    asked.push_back((name ? "name: " : "number: ") + std::string(text));
    const std::vector<std::string>& cells = name ? names : numbers;
    return std::find(cells.begin(), cells.end(), text) != cells.end();
}

bool FakeAddressList::IsNameInList(std::string_view text) const {
    asked.push_back("list: " + std::string(text));
    for (const std::string& name : names) {
        if (platform::SameNameIgnoringCase(name, text, platform::CodePage())) {
            return true;
        }
    }
    return false;
}

bool FakeAddressList::IsNameInNamePairs(std::string_view text, int selector) const {
    asked.push_back("pairs " + std::to_string(selector) + ": " + std::string(text));
    for (const auto& [name, name2] : pairs) {
        if (platform::SameNameIgnoringCase(selector == 1 ? name : name2, text,
                                           platform::CodePage())) {
            return true;
        }
    }
    return false;
}

std::string FakeAddressList::FindNameByName2(std::string_view name2) const {
    for (const auto& pair : pairs) {
        if (pair.second == name2) {
            return pair.first;
        }
    }
    return {};
}

int FakeAddressList::CountAddressRows() const {
    return static_cast<int>(candidates.size());
}

bool FakeAddressList::GetMemberCandidates(std::span<book::GroupMember> members) const {
    for (std::size_t i = 0; i < members.size() && i < candidates.size(); ++i) {
        members[i].name = candidates[i].name;
        members[i].address = candidates[i].address;
        members[i].folderNo = candidates[i].folderNo;
        if (!candidates[i].name2.empty()) {
            members[i].name2 = candidates[i].name2;  // the Japanese edition's second name
        }
    }
    return !candidates.empty();
}

EditorTest::EditorTest() : m_sandbox("brv-editors") {}

void EditorTest::SetUp() {
    ASSERT_NO_FATAL_FAILURE(m_sandbox.Enter());
    ASSERT_NO_FATAL_FAILURE(testsupport::WriteBytes(
        m_sandbox.ProgramFolder() + QStringLiteral("/BrevMsg"), TaggedCatalogue()));
    ASSERT_TRUE(m_resources.LoadBaseFile(QString::fromLatin1(platform::kBaseTextsResource)));
}

void EditorTest::TearDown() {
    GuiTest::TearDown();
    m_frame.reset();
    m_setup.reset();
    platform::RemoveSharedMemoryBlock(kSharedMemoryName);
    m_sandbox.Leave();
}

void EditorTest::UseLanguage(const QString& name) {
    m_frame.reset();
    ASSERT_NO_FATAL_FAILURE(m_sandbox.WriteSettings({QStringLiteral("Language=") + name}));
    m_setup = std::make_unique<app::UiSetup>(m_resources, m_sandbox.ProgramFolder());
    m_frame = std::make_unique<CMainFrame>(m_setup->Context(), m_sandbox.ProgramFolder());
    m_frame->OnCreate();
}

OkOutcome EditorTest::PressOkWith(framework::ModalDialog& dialog, const Fields& fields,
                                  int focusBefore) {
    OkOutcome outcome;
    m_dialogs.QueueStep([&](framework::ModalDialog& shown) {
        for (const auto& [id, text] : fields) {
            shown.SetDlgItemText(id, std::string_view(text));
        }
        if (focusBefore != 0) {
            shown.GotoDlgCtrl(focusBefore);
        }
        framework::MessageBoxHook boxes;
        boxes.QueueAnswer(framework::IDOK);
        framework::PressOk(shown);
        guitest::ExpectNoHookProblems(boxes);
        outcome.boxes = boxes.Shown();
        for (const framework::ShownMessageBox& box : outcome.boxes) {
            outcome.messages.push_back(MessageNumberOf(box.text));
        }
        outcome.focus = shown.GetFocusedControlId();
        if (shown.IsOpen()) {
            framework::PressCancel(shown);
        }
    });
    outcome.result = dialog.DoModal();
    return outcome;
}

void EditorTest::OpenAndInspect(framework::ModalDialog& dialog,
                                const std::function<void(framework::ModalDialog&)>& inspect) {
    m_dialogs.QueueStep([&](framework::ModalDialog& shown) {
        inspect(shown);
        framework::PressCancel(shown);
    });
    EXPECT_EQ(dialog.DoModal(), framework::IDCANCEL);
}

int EditorTest::MessageNumberOf(const QString& text) {
    static const QRegularExpression tagged(QStringLiteral("^[a-z]{2}-(\\d+)$"));
    if (const QRegularExpressionMatch match = tagged.match(text); match.hasMatch()) {
        return match.captured(1).toInt();
    }
    for (int number = 1000; number <= 1021; ++number) {
        if (ui::BuiltInText(static_cast<std::uint32_t>(number)) == text) {
            return number;
        }
    }
    return 0;
}

QString EditorTest::Tagged(const char* language, int number) {
    return QString::fromLatin1(language) + QLatin1Char('-') + QString::number(number);
}

}  // namespace editortest
