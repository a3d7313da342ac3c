#pragma once

#include "standards/QueryState.h"

#include <QString>
#include <optional>

class TdmData;

// The standard time of one work step, per process: the base time from the
// work item's own table (named by the item's text), then the coefficient
// chain, the process factor and rounding. Conversion and database errors
// travel as TarquillError.

// Lathe (车)
double LookupLatheTimeByD(TdmData &dm, const QString &table, double rowValue, double columnValue);
double LookupLatheTimeLongShort(TdmData &dm, const QString &table, double D, double d, double H, double h);
double LookupLatheTimeMeanOfThree(TdmData &dm, const QString &table, double d, double d1, double H, double h);
double LookupLatheTimeHourByD(TdmData &dm, const QString &table, double x);
TQueryOutcome ComputeLatheTime(const TQueryState &state, TdmData &dm, const TFactors &factors);

// Fitter's bench work (钳)
double LookupFitterTimeByD(TdmData &dm, const QString &table, double rowValue, double columnValue);
double LookupFitterTimeHour(TdmData &dm, const QString &table, double x);
TQueryOutcome ComputeFitterTime(const TQueryState &state, TdmData &dm, const TFactors &factors);

// Milling (铣)
double LookupMillingTimeByL(TdmData &dm, const QString &table, double rowValue, double columnValue);
double LookupMillingTimeByWidthDepth(TdmData &dm, const QString &table, double columnValue, double width,
                                     double depth);
TQueryOutcome ComputeMillingTime(const TQueryState &state, TdmData &dm, const TFactors &factors);

// Planing (刨)
double LookupPlaningTimeByL(TdmData &dm, const QString &table, double rowValue, double columnValue);
double LookupPlaningTimeByLW(TdmData &dm, const QString &table, double lValue, double wValue, double columnValue);
TQueryOutcome ComputePlaningTime(const TQueryState &state, TdmData &dm, const TFactors &factors);

// Grinding (磨)
double LookupGrindingTimeByW(TdmData &dm, const QString &table, double length, double width, double height);
double LookupGrindingTimeByD(TdmData &dm, const QString &table, double rowValue, double columnValue);
TQueryOutcome ComputeGrindingTime(const TQueryState &state, TdmData &dm, const TFactors &factors);

// Boring (镗)
double LookupBoringTimeByD(TdmData &dm, const QString &table, double diameter, double length);
TQueryOutcome ComputeBoringTime(const TQueryState &state, TdmData &dm, const TFactors &factors);

// The checks the window makes before a query: a work item is chosen, and
// every shown input holds text. Gives the message to show, if any.
std::optional<TNotice> ValidateQuery(const TQueryState &state);

// The computation of a process.
TQueryOutcome ComputeTime(TProcess process, const TQueryState &state, TdmData &dm, const TFactors &factors);

// Validation, then the computation: what the query action does.
TQueryOutcome RunQuery(TProcess process, const TQueryState &state, TdmData &dm, const TFactors &factors);
