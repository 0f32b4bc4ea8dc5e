#include "ui/BuiltInTexts.h"

namespace ui {
namespace {

struct Entry {
    std::uint32_t number;
    const char* text;
};

constexpr Entry kTexts[] = {
    {214, "錯誤"},
    {215, "Address Book"},
    {1000, "刪除選擇的地址。"},
    {1001, "已超過可登記到地址簿的最大數值﹝100﹞。"},
    {1002, "已超過可登記到群組的最大數值﹝30﹞。"},
    {1003, "未選成員。"},
    {1004, "一次不得編輯複數的資料。"},
    {1005, "未設定名稱。"},
    {1006, "此名稱的字符超出容許值。"},
    {1007, "設定中含有無效字符。"},
    // No wording was ever fixed for an address part out of range; this one says just that.
    {1008, "IP地址的數值必須在0和255之間。"},
    {1009, "設定中含有無效字符。"},
    {1010, "未設定地址。"},
    {1011, "未設定地址。"},
    {1012, "名稱已在使用。"},
    {1013, "登記號碼已在使用。"},
    {1014, "確認密碼不正確。"},
    {1015, "未設定登記號碼。"},
    {1016, "未設定儲存號碼。"},
    {1017, "把登記號碼﹝ID﹞設定在1和100之間。"},
    {1018, "把儲存號碼﹝ID﹞設定在1和100之間。"},
    {1019, "所選檔案無效。"},
    {1020, "更改名稱並儲存現在的地址資料嗎？"},
    {1021, "儲存現在的地址資料嗎？"},
    {400, "名稱"},
    {401, "登記號碼﹝ID﹞"},
    {402, "電子郵件地址"},
    {403, "PC地址"},
    {405, "儲存號碼"},
};

}  // namespace

std::optional<QString> BuiltInText(std::uint32_t number) {
    for (const Entry& entry : kTexts) {
        if (entry.number == number) {
            return QString::fromUtf8(entry.text);
        }
    }
    return std::nullopt;
}

}  // namespace ui
