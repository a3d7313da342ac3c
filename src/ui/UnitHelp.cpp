#include "ui/UnitHelp.h"

#include "base/Errors.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmHelp::TfrmHelp(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Tarquill 帮助"));
    resize(820, 600);

    pgcNavigation = new QTabWidget(this);
    tvContents = new QTreeWidget(this);
    tvContents->setHeaderHidden(true);
    pgcNavigation->addTab(tvContents, QStringLiteral("目录"));
    auto *searchPage = new QWidget(this);
    leSearch = new QLineEdit(searchPage);
    leSearch->setPlaceholderText(QStringLiteral("输入要查找的文字"));
    auto *searchButton = new QPushButton(QStringLiteral("查找"), searchPage);
    lbResults = new QListWidget(searchPage);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(leSearch);
    searchRow->addWidget(searchButton);
    auto *searchLayout = new QVBoxLayout(searchPage);
    searchLayout->addLayout(searchRow);
    searchLayout->addWidget(lbResults);
    pgcNavigation->addTab(searchPage, QStringLiteral("搜索"));

    tbText = new QTextBrowser(this);
    tbText->setOpenExternalLinks(true);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(pgcNavigation);
    splitter->addWidget(tbText);
    splitter->setStretchFactor(1, 3);
    splitter->setSizes({230, 590});
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);

    connect(tvContents, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item)
            ShowSection(item->data(0, Qt::UserRole).toInt());
    });
    const auto search = [this] { Search(leSearch->text()); };
    connect(leSearch, &QLineEdit::returnPressed, this, search);
    connect(searchButton, &QPushButton::clicked, this, search);
    connect(lbResults, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            ShowSection(lbResults->item(row)->data(Qt::UserRole).toInt());
    });
}

void TfrmHelp::LoadFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw TarquillError(QStringLiteral("无法打开帮助文件“%1”：%2").arg(fileName, file.errorString()));
    const QString text = QString::fromUtf8(file.readAll());
    tbText->setMarkdown(text);

    // The contents are the document's own headings.
    m_sections.clear();
    tvContents->clear();
    lbResults->clear();
    QVector<QTreeWidgetItem *> parents;
    for (QTextBlock block = tbText->document()->begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level <= 0)
            continue;
        if (!m_sections.isEmpty())
            m_sections.last().end = block.position();
        m_sections.append(Section{level, block.text().trimmed(), block.position(), 0});
        while (!parents.isEmpty() && parents.last()->data(0, Qt::UserRole + 1).toInt() >= level)
            parents.removeLast();
        auto *item = parents.isEmpty() ? new QTreeWidgetItem(tvContents) : new QTreeWidgetItem(parents.last());
        item->setText(0, m_sections.last().title);
        item->setData(0, Qt::UserRole, m_sections.size() - 1);
        item->setData(0, Qt::UserRole + 1, level);
        parents.append(item);
    }
    if (!m_sections.isEmpty())
        m_sections.last().end = tbText->document()->characterCount();
    tvContents->expandToDepth(0);
    tbText->moveCursor(QTextCursor::Start);
}

void TfrmHelp::ShowSection(int index)
{
    if (index < 0 || index >= m_sections.size())
        return;
    const Section &section = m_sections.at(index);
    QTextCursor cursor(tbText->document());
    cursor.setPosition(section.position);
    tbText->setTextCursor(cursor);
    // The heading goes to the top of the view.
    QAbstractTextDocumentLayout *layout = tbText->document()->documentLayout();
    const QRectF where = layout->blockBoundingRect(tbText->document()->findBlock(section.position));
    tbText->verticalScrollBar()->setValue(static_cast<int>(where.top()));
    if (!m_searched.isEmpty()) {
        const QTextCursor found = tbText->document()->find(m_searched, section.position);
        if (!found.isNull() && found.position() <= section.end)
            tbText->setTextCursor(found);
    }
}

void TfrmHelp::Search(const QString &text)
{
    m_searched = text.trimmed();
    lbResults->clear();
    if (m_searched.isEmpty())
        return;
    const QString plain = tbText->document()->toPlainText();
    for (int i = 0; i < m_sections.size(); ++i) {
        const Section &s = m_sections.at(i);
        const QString body = plain.mid(s.position, s.end - s.position);
        const qsizetype hits = body.count(m_searched, Qt::CaseInsensitive);
        if (hits == 0)
            continue;
        auto *item = new QListWidgetItem(QStringLiteral("%1（%2 处）").arg(s.title).arg(hits), lbResults);
        item->setData(Qt::UserRole, i);
    }
    if (lbResults->count() == 0)
        (new QListWidgetItem(QStringLiteral("没有找到“%1”").arg(m_searched), lbResults))->setData(Qt::UserRole, -1);
    else
        lbResults->setCurrentRow(0);
}
