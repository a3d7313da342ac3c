// Editing through the shared query, as the material coefficients need it:
// a new record stored, the current record deleted.

#include "data/UnitDM.h"

#include "base/Errors.h"

#include <QSqlError>
#include <QSqlQuery>

// Opening an insert needs an open dataset; no row is written until Post.
void TSharedQuery::Insert()
{
    if (!m_active)
        throw TarquillError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    m_inserting = true;
    // One invalid QVariant per field, in m_fields order. Post binds them in that same order, so a
    // field never given a value goes in unset. FieldValue reads from this buffer until Post or
    // Delete ends the insert.
    m_insertBuffer = QVector<QVariant>(m_fields.size());
}

void TSharedQuery::SetFieldValue(const QString &name, const QVariant &value)
{
    // The name is resolved before the mode is checked, so an unknown column faults even outside an
    // insert.
    const int i = RequireField(name);
    if (!m_inserting)
        throw TarquillError(QStringLiteral("Dataset not in edit or insert mode"));
    m_insertBuffer[i] = value;
}

void TSharedQuery::Post()
{
    if (!m_inserting)
        throw TarquillError(QStringLiteral("Dataset not in edit or insert mode"));
    // Every field is listed in m_fields order with a positional mark, so the buffer's values line
    // up with the columns one for one.
    QStringList columns, marks;
    for (const QString &f : std::as_const(m_fields)) {
        columns << QuoteIdentifier(f);
        marks << QStringLiteral("?");
    }
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    QString text = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(QuoteIdentifier(m_table), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    // On a server the row goes after the published ones.
    if (onServer()) {
        refuseReadOnly(QStringLiteral("INSERT"));
        // The returned order value becomes the new row's entry in m_rowIds. That list must stay
        // parallel to m_rows for Delete to name the row on a server.
        text += QStringLiteral(" RETURNING ") + QuoteIdentifier(m_orderColumn);
    }
    if (!query.prepare(text))
        RaiseDatabaseError(query.lastError(), QStringLiteral("无法在表“%1”中添加记录").arg(m_table), true);
    for (const QVariant &v : std::as_const(m_insertBuffer))
        query.addBindValue(v);
    if (!query.exec())
        RaiseDatabaseError(query.lastError(), QStringLiteral("无法在表“%1”中添加记录").arg(m_table), true);
    if (onServer())
        m_rowIds.append(query.next() ? query.value(0).toLongLong() : 0);
    m_inserting = false;
    // The record kept locally is the buffer itself, not re-read from the database, and the cursor
    // moves onto it as the last row.
    m_rows.append(m_insertBuffer);
    m_current = m_rows.size() - 1;
    if (m_written)
        m_written();
}

void TSharedQuery::Delete()
{
    // During an insert, Delete only drops the unsaved record; nothing reaches the database.
    if (m_inserting) {
        m_inserting = false;
        return;
    }
    if (!m_active || Eof())
        throw TarquillError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    // Deletes exactly one stored row equal to the current record, even when
    // the table holds duplicates of it.
    QStringList conditions;
    for (const QString &f : std::as_const(m_fields))
        conditions << QuoteIdentifier(f) + QStringLiteral(" IS ?");
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    const QString table = QuoteIdentifier(m_table);
    if (onServer()) {
        // The row's position names it on a server.
        refuseReadOnly(QStringLiteral("DELETE"));
        if (!query.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, QuoteIdentifier(m_orderColumn))))
            RaiseDatabaseError(query.lastError(), QStringLiteral("无法从表“%1”中删除记录").arg(m_table), true);
        // m_current indexes m_rowIds just as it indexes m_rows, since both are filled row by row.
        query.addBindValue(m_rowIds.at(m_current));
    } else {
        // IS matches NULL against NULL, so a record with empty fields still finds its row.
        const QString text = QStringLiteral("DELETE FROM %1 WHERE rowid = (SELECT rowid FROM %1 WHERE %2 LIMIT 1)")
                                 .arg(table, conditions.join(QStringLiteral(" AND ")));
        if (!query.prepare(text))
            RaiseDatabaseError(query.lastError(), QStringLiteral("无法从表“%1”中删除记录").arg(m_table), true);
        for (const QVariant &v : std::as_const(m_rows.at(m_current)))
            query.addBindValue(v);
    }
    if (!query.exec())
        RaiseDatabaseError(query.lastError(), QStringLiteral("无法从表“%1”中删除记录").arg(m_table), true);
    // A row already removed elsewhere affects nothing: the error is raised and the local rows stay
    // as they were.
    if (query.numRowsAffected() < 1)
        throw TarquillError(QStringLiteral("要删除的记录已不存在"));
    // The cursor keeps its index, so it rests on the following row, or at Eof when the last row
    // was removed.
    m_rows.removeAt(m_current);
    if (onServer())
        m_rowIds.removeAt(m_current);
    if (m_written)
        m_written();
}
