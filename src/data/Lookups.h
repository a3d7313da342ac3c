#pragma once

#include <QString>
#include <optional>

class TdmData;

// The bracketing scans and cell readers of a standards table. They act on
// the shared query's current result set and never open it themselves; the
// three patterns at the end do, on the data module's LookupPath: the tables
// compiled (the same steps on the compiled form, LookupSteps.h) or the
// shared query. A key or column value of 0 means "no bracket on that side",
// and 0 is then the origin of the scale.

// Scans the rows in natural order for the keys on either side of X.
void FindRowBracket(TdmData &dm, const QString &keyColumn, double &RowLow, double &RowHigh, double X);

// Scans the numeric column names from field StartIndex on.
void FindColumnBracket(TdmData &dm, double &ColLow, double &ColHigh, int StartIndex, double X);

// Reads the cells at ColLow and ColHigh of the current record, stepping past
// empty cells (left first, not below MinIndex, then right); the columns
// actually used replace ColLow and ColHigh.
void ReadColumnPair(TdmData &dm, double &ColLow, double &ColHigh, double &ValLow, double RowKey, double &ValHigh,
                    int MinIndex);

// Locates the rows whose keyColumn equals Key1 and Key2 and reads valueColumn
// from each (a miss keeps the current record; Key1 = 0 reads 0).
void ReadKeyedPair(TdmData &dm, const QString &keyColumn, const QString &valueColumn, double &Value1, double Key1,
                   double Key2, double &Value2);

// A list table: bracket X along bracketColumn, read "Hour" of the rows
// located by locateColumn, interpolate.
double OneWayLookup(TdmData &dm, const QString &table, const QString &bracketColumn, const QString &locateColumn,
                    double X);

// A grid by one key: row input Xr along keyColumn, column input Xc along the
// numeric columns from StartIndex.
double TwoWayLookup(TdmData &dm, const QString &table, const QString &keyColumn, double Xr, double Xc,
                    int StartIndex, int MinIndex);

// A grid by two keys (one row for every combination).
double ThreeWayLookup(TdmData &dm, const QString &table, const QString &outerColumn, double Xouter,
                      const QString &innerColumn, double Xinner, double Xc, int StartIndex, int MinIndex);

// The field of the first row of table whose key (and key2) equal the texts
// as the database compares a text bound against them, with the number of
// rows they select (counted while someone listens, else 1); none when they
// select none. On the data module's LookupPath; a cell that is no number is
// the table's fault.
struct TFirstValue
{
    double value = 0;
    int rows = 0;
};
std::optional<TFirstValue> ReadFirstValue(TdmData &dm, const QString &field, const QString &table,
                                          const QString &key, const QString &value,
                                          const QString &key2 = QString(), const QString &value2 = QString());
