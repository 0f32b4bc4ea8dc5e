#include "view/CsvImport.h"

#include <QFile>
#include <QFileInfo>

#include "editors/CCsvMapDlg.h"
#include "editors/ImportTarget.h"
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "ui/MessageBoxConvention.h"
#include "ui/UiContext.h"
#include "view/CAddrConfigView.h"

namespace {

constexpr std::uint32_t kNotValidFile = 1019;

// The view as the confirmation sees it: its queries, and the rows it may add.
class ViewImportTarget : public ImportTarget {
public:
    explicit ViewImportTarget(CAddrConfigView& view) : m_view(view) {}

    int IsTextInListColumn(std::string_view text, int column) const override {
        return m_view.IsTextInListColumn(text, column);
    }
    int IsNameInList(std::string_view text) const override { return m_view.IsNameInList(text); }
    int IsNameInNamePairs(std::string_view text, int selector) const override {
        return m_view.IsNameInNamePairs(text, selector);
    }
    std::string FindNameByName2(std::string_view name2) const override {
        return m_view.FindNameByName2(name2);
    }
    int CountAddressRows() const override { return m_view.CountAddressRows(); }
    int GetMemberCandidates(std::span<book::GroupMember> members) const override {
        return m_view.GetMemberCandidates(members);
    }
    int GetRowCount() const override { return m_view.GetRowCount(); }
    int FindFreeNumber() const override { return m_view.FindFreeNumber(); }
    int AddRow(int index, std::string_view marker, const std::vector<std::string>& texts) override {
        return m_view.AddRow(index, marker, texts);
    }
    int AddRowJa(int index, std::string_view marker, const std::vector<std::string>& texts,
                 const std::string& name) override {
        return m_view.AddRowJa(index, marker, texts, name);
    }
    std::string MakeUniquePairName(std::string_view base, int selector) override {
        return m_view.MakeUniquePairName(base, selector);
    }
    void Resort() override { m_view.Resort(); }
    void SetDirty(bool dirty) override { m_view.SetDirty(dirty); }

private:
    CAddrConfigView& m_view;
};

}  // namespace

bool HasCsvExtension(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        return false;
    }
    const QString extension = name.mid(dot + 1);
    return extension == QLatin1String("csv") || extension == QLatin1String("CSV");
}

void ImportCsvFile(CAddrConfigView& view) {
    // Imported rows are mail destinations: the command is grayed on the other sides.
    if (view.DisplayModeShown() != ModeMail) {
        return;
    }
    const ui::UiContext& context = view.Context();
    const QString title = context.UsesBuiltInTexts() ? QString() : context.GetMessageText(322);
    const std::optional<QString> chosen = framework::ShowOpenFileDialog(
        &view, title + QStringLiteral("(*.csv)|*.csv|"), QStringLiteral("*.csv"),
        framework::OFN_HIDEREADONLY | framework::OFN_OVERWRITEPROMPT);
    if (!chosen) {
        return;
    }
    if (!HasCsvExtension(*chosen)) {
        ui::ShowAppMessage(context, kNotValidFile, ui::MessageKind::Error, framework::MB_OK, &view);
        return;
    }
    ViewImportTarget target(view);
    CCsvMapDlg mapping(context, target, &view);
    mapping.m_csvPath = QFile::encodeName(*chosen).toStdString();
    mapping.DoModal();
}
