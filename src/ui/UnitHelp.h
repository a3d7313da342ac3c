#pragma once

#include <QString>
#include <QVector>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;

// The help viewer: the help file (Markdown in UTF-8) on the right, its
// contents and a full-text search on the left.
class TfrmHelp : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmHelp(QWidget *parent = nullptr);

    // Shows the file; a file that cannot be read fails with a TarquillError
    // naming it.
    void LoadFile(const QString &fileName);
    // Lists the sections holding text (letter case ignored) and shows the first.
    void Search(const QString &text);
    // Shows the section at the given position of the contents.
    void ShowSection(int index);

    QTabWidget *pgcNavigation;
    QTreeWidget *tvContents;
    QLineEdit *leSearch;
    QListWidget *lbResults;
    QTextBrowser *tbText;

    struct Section
    {
        int level;
        QString title;
        int position; // of the heading in the document
        int end;      // where the next heading starts
    };
    const QVector<Section> &Sections() const { return m_sections; }

private:
    QVector<Section> m_sections;
    QString m_searched;
};
