#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QFont>

#include "EditorTestSupport.h"
#include "editors/CPcAddressDlg.h"
#include "framework/CodePageLineEdit.h"
#include "framework/MessageBox.h"
#include "platform/ProcessLocale.h"

namespace editortest {
namespace {

using framework::IDCANCEL;
using framework::IDOK;
using framework::ModalDialog;

constexpr int kName = CPcAddressDlg::kNameField;
constexpr int kNameJa = CPcAddressDlg::kNameJaField;
constexpr int kNumber = CPcAddressDlg::kNumberField;
constexpr int kPcAddress = CPcAddressDlg::kPcAddressField;
constexpr int kFolder = CPcAddressDlg::kFolderField;
constexpr int kComment = CPcAddressDlg::kCommentField;

const std::string kWideSpace = "\x81\x40";
const std::string kYamada = "\x8E\x52\x93\x63";  // Shift JIS

struct PcInput {
    editors::EditorMode mode = editors::EditorMode::Edit;
    std::string number = "007";
    std::string name = "Scans";
    std::string pcAddress = "fileserver";
    std::string folder = "001";
    std::string comment;
    std::string nameJa;
};

void Fill(CPcAddressDlg& dialog, const PcInput& in) {
    dialog.m_mode = in.mode;
    dialog.m_number = in.number;
    dialog.m_name = in.name;
    dialog.m_pcAddress = in.pcAddress;
    dialog.m_folderNumber = in.folder;
    dialog.m_comment = in.comment;
    dialog.m_nameJa = in.nameJa;
}

class PcAddressDlgTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        UseLanguage("English");
    }

    // One field typed over a valid edit, with the focus on OK as after a click on it, so that a
    // check that leaves the focus alone shows as OK keeping it.
    OkOutcome TryField(int id, const std::string& text, CPcAddressDlg& dialog,
                       const PcInput& in = PcInput{}) {
        Fill(dialog, in);
        return PressOkWith(dialog, {{id, text}}, IDOK);
    }
};

TEST_F(PcAddressDlgTest, RegistrationNumberIsCheckedOnEveryOk) {
    m_list.numbers = {"007", "012"};
    const struct {
        const char* typed;
        const char* handedIn;
        int message;
    } cases[] = {
        {"0", "007", 1017},
        {"101", "007", 1017},
        {"-5", "007", 1017},
        {"x1", "007", 1015},
        {"", "007", 1015},
        {"12", "007", 1013},
        {"7", "007", 0},
        {"99", "007", 0},
        // Never read-only: an edit handed no number still needs one.
        {"", "", 1015},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\" for \"" + c.handedIn + "\"");
        CPcAddressDlg dialog(Context(), &m_list);
        PcInput in;
        in.number = c.handedIn;
        const OkOutcome out = TryField(kNumber, c.typed, dialog, in);
        EXPECT_EQ(out.messages, Expected(c.message));
        if (c.message != 0) {
            EXPECT_EQ(out.focus, kNumber);
        } else {
            EXPECT_EQ(out.result, IDOK);
            EXPECT_EQ(dialog.m_number, c.typed);
        }
    }
}

TEST_F(PcAddressDlgTest, DisplayNameIsCleanedWrittenBackAndChecked) {
    platform::SetCodePage(932);
    m_list.names = {"Other", "Scans2", "\x82\x8F\x82\x94\x82\x88"};
    const struct {
        const char* label;
        std::string typed;
        int message;
        std::string stored;
    } cases[] = {
        {"full-width spaces before a word", kWideSpace + kWideSpace + "Word", 0, "Word"},
        {"only full-width spaces", kWideSpace + kWideSpace, 1005, ""},
        {"17 bytes", std::string(17, 'n'), 1006, ""},
        {"a colon", "a:b", 1007, ""},
        {"in use", "Other", 1012, ""},
        {"in use in other letter case", "other", 1012, ""},
        {"in use in full-width letters of other case", "\x82\x6E\x82\x94\x82\x88", 1012, ""},
        {"own name in other letter case", "SCANS", 0, "SCANS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CPcAddressDlg dialog(Context(), &m_list);
        const OkOutcome out = TryField(kName, c.typed, dialog);
        EXPECT_EQ(out.messages, Expected(c.message));
        if (c.message != 0) {
            EXPECT_EQ(out.focus, kName);
        } else {
            EXPECT_EQ(dialog.m_name, c.stored);
            EXPECT_EQ(dialog.m_modified, 1);
        }
    }

    // The cleaned name is written back even when a later check refuses.
    CPcAddressDlg dialog(Context(), &m_list);
    Fill(dialog, PcInput{});
    std::string shownName;
    m_dialogs.QueueStep([&](ModalDialog& shown) {
        shown.SetDlgItemText(kName, std::string_view(kWideSpace + "Bob "));
        shown.SetDlgItemText(kFolder, "");
        framework::MessageBoxHook boxes;
        boxes.QueueAnswer(IDOK);
        framework::PressOk(shown);
        shownName = shown.GetDlgItemText(kName);
        framework::PressCancel(shown);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(shownName, "Bob");
    EXPECT_EQ(dialog.m_name, "Scans");
}

TEST_F(PcAddressDlgTest, PcAddressIsADottedAddressInRangeOrAHostName) {
    const FieldCase cases[] = {
        {"192.168.1.300", 1008}, {"256.1.1.1", 1008},     {"192.168.1.20", 0},
        {"10.0.0", 0},  // two dots: a host name
        {"1.2.3.4.5", 0},        {"pc-01_scan.local", 0}, {"*", 1009},
        {"my*pc", 1009},         {"1.2.3.4!", 1009},      {"1.2.3.4,5", 1009},
        {"10.0.0!", 1009},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(std::string("PC address \"") + c.typed + "\"");
        CPcAddressDlg dialog(Context(), &m_list);
        const OkOutcome out = TryField(kPcAddress, c.typed, dialog);
        EXPECT_EQ(out.messages, Expected(c.message));
        if (c.message != 0) {
            EXPECT_EQ(out.focus, kPcAddress);
        } else {
            EXPECT_EQ(out.result, IDOK);
            EXPECT_EQ(dialog.m_pcAddress, c.typed);
        }
    }
}

TEST_F(PcAddressDlgTest, EmptyAddressAndFolderChecksLeaveTheFocusWhereItWas) {
    const struct {
        int field;
        const char* typed;
        int message;
    } cases[] = {
        {kPcAddress, "", 1010}, {kFolder, "", 1016}, {kFolder, "0", 1018}, {kFolder, "101", 1018},
        {kFolder, "abc", 1018}, {kFolder, "7a", 0},  {kFolder, "100", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("control ") + std::to_string(c.field) + " \"" + c.typed + "\"");
        CPcAddressDlg dialog(Context(), &m_list);
        const OkOutcome out = TryField(c.field, c.typed, dialog);
        EXPECT_EQ(out.messages, Expected(c.message));
        if (c.message != 0) {
            EXPECT_EQ(out.focus, IDOK);
        } else {
            EXPECT_EQ(out.result, IDOK);
            EXPECT_EQ(dialog.m_folderNumber, c.typed);
        }
    }
}

TEST_F(PcAddressDlgTest, CommentWithACommaIsRefusedSinceTheFileWouldCutIt) {
    CPcAddressDlg dialog(Context(), &m_list);
    OkOutcome out = TryField(kComment, "second floor, east", dialog);
    EXPECT_EQ(out.messages, Expected(1007));
    EXPECT_EQ(out.focus, kComment);

    CPcAddressDlg plain(Context(), &m_list);
    out = TryField(kComment, "second floor; east", plain);
    EXPECT_EQ(out.result, IDOK);
    EXPECT_EQ(plain.m_comment, "second floor; east");
}

TEST_F(PcAddressDlgTest, JapaneseEditionRequiresAFreeSecondName) {
    UseLanguage("Japanese");
    m_list.pairs = {{"Taken", kYamada}};
    const struct {
        const char* label;
        int field;
        std::string typed;
        int message;
    } cases[] = {
        {"empty second name", kNameJa, "", 1005},
        {"second name in use", kNameJa, kYamada, 1012},
        {"second name with a slash", kNameJa, "a/b", 1007},
        {"first name in use among the pairs", kName, "Taken", 1012},
        {"a free second name", kNameJa, "\x93\x63\x92\x86", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CPcAddressDlg dialog(Context(), &m_list);
        PcInput in;
        in.nameJa = "Scans";
        const OkOutcome out = TryField(c.field, c.typed, dialog, in);
        EXPECT_EQ(out.messages, Expected(c.message));
        if (c.message != 0) {
            EXPECT_EQ(out.focus, c.field);
        } else {
            EXPECT_EQ(dialog.m_nameJa, c.typed);
        }
    }

    // The second name is not filled from the first one: an edit without one must get one.
    CPcAddressDlg dialog(Context(), &m_list);
    Fill(dialog, PcInput{});
    const OkOutcome out = PressOkWith(dialog, {});
    EXPECT_EQ(out.messages, Expected(1005));
    EXPECT_EQ(out.focus, kNameJa);
}

TEST_F(PcAddressDlgTest, ModifiedCountsEveryFieldTheNumberIncluded) {
    const ModifiedCase cases[] = {
        {"nothing", {}, 0},
        {"the number retyped without zeros", {{kNumber, "7"}}, 1},
        {"the name's letter case", {{kName, "scans"}}, 1},
        {"the PC address", {{kPcAddress, "10.1.1.1"}}, 1},
        {"the folder number", {{kFolder, "2"}}, 1},
        {"the comment", {{kComment, "c"}}, 1},
        {"the second name outside the Japanese edition", {{kNameJa, "x"}}, 0},
    };
    ExpectModified<CPcAddressDlg>(cases, [](CPcAddressDlg& dialog) { Fill(dialog, PcInput{}); });
}

TEST_F(PcAddressDlgTest, OpensWithTheCatalogueTextsTheLimitsAndTheListFont) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    m_frame->Context().listFont = font;
    for (const editors::EditorMode mode : {editors::EditorMode::New, editors::EditorMode::Edit}) {
        CPcAddressDlg dialog(Context(), &m_list);
        PcInput in;
        in.mode = mode;
        Fill(dialog, in);
        OpenAndInspect(dialog, [&](ModalDialog& shown) {
            EXPECT_EQ(shown.windowTitle(),
                      Tagged("en", mode == editors::EditorMode::New ? 203 : 204));
            const std::pair<int, int> labels[] = {
                {1032, 302}, {1034, 303}, {1031, 305}, {1035, 306}, {1033, 307}};
            for (const auto& [id, message] : labels) {
                EXPECT_EQ(shown.GetDlgItemString(id), Tagged("en", message)) << "label " << id;
            }
            EXPECT_EQ(shown.GetDlgItemString(1004), m_resources.ControlText(133, 1004));
            const std::pair<int, std::size_t> limits[] = {{kNumber, 3},     {kComment, 64},
                                                          {kName, 16},      {kFolder, 3},
                                                          {kPcAddress, 32}, {kNameJa, 16}};
            for (const auto& [id, bytes] : limits) {
                EXPECT_EQ(shown.GetEdit(id)->ByteLimit(), bytes) << "control " << id;
            }
            EXPECT_EQ(shown.GetDlgItem(kName)->font().pixelSize(), 11);
            EXPECT_EQ(shown.GetDlgItem(kComment)->font().pixelSize(), 11);
            EXPECT_NE(shown.GetDlgItem(kPcAddress)->font().pixelSize(), 11);
            EXPECT_EQ(shown.GetDlgItemText(kFolder), "001");
        });
    }

    UseLanguage("TChinese");
    CPcAddressDlg dialog(Context(), &m_list);
    Fill(dialog, PcInput{});
    OpenAndInspect(dialog, [&](ModalDialog& shown) {
        EXPECT_EQ(shown.windowTitle(), m_resources.DialogTitle(133));
        EXPECT_EQ(shown.GetDlgItemString(1031), m_resources.ControlText(133, 1031));
    });
}

}  // namespace
}  // namespace editortest
