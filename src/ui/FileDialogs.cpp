#include "ui/FileDialogs.h"

#include "ui/DialogRunner.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

namespace {

// The file list's size and date columns in Chinese; the rest as Qt has it.
class TChineseFileColumns : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || (index.column() != 1 && index.column() != 3))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QLocale chinese(QLocale::Chinese, QLocale::China);
        if (index.column() == 1)
            return files->isDir(source) ? QString() : chinese.formattedDataSize(files->size(source));
        return chinese.toString(files->lastModified(source), QLocale::ShortFormat);
    }
};

QString run(QFileDialog &dialog)
{
    // Qt's own dialog, which speaks Chinese whatever the desktop's
    // language (a desktop's native one follows the desktop); it owns the
    // proxy.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new TChineseFileColumns(&dialog));
    // The size and the date shown whole, not cut to Qt's English widths.
    if (auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        for (int column : {1, 3})
            list->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    if (ExecDialog(dialog) != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

} // namespace

QString AskSaveFileName(QWidget *parent, const QString &caption, const QString &suggested, const QString &filter)
{
    QFileDialog dialog(parent, caption, suggested, filter);
    dialog.setObjectName(QStringLiteral("dlgSaveFile"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    return run(dialog);
}

QString AskOpenFileName(QWidget *parent, const QString &caption, const QString &filter)
{
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setObjectName(QStringLiteral("dlgOpenFile"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return run(dialog);
}
