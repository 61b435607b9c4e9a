/*
 * Raises the daily date alerts by picking, for each alert setting, a statement from its source
 * type and alert id, opening it on the shared CommonSql3 query and testing every row it returns.
 * RunDateAlerts walks the scheduled definitions and their settings, and hands each setting to
 * ScanDateAlerts. ScanDateAlerts first fixes the setting's SourceIds, because FilterText builds
 * the WHERE filter from them. It then opens either the hours statement or DateAlertStatement's
 * text, and runs CheckRows inside one AlertUnitOfWork per setting. CheckRows fills an
 * AlertTransaction per row from the row's keys, tries the setting's value groups in order and
 * calls CreateAlert for rows that pass.
 */
#include "alert/DateAlerts.h"

#include "alert/AlertCatalogue.h"
#include "alert/AlertCreation.h"
#include "alert/AlertProcessing.h"
#include "alert/FieldReading.h"
#include "alert/LogText.h"
#include "alert/store/MainDmod.h"
#include "platform/data/DBExceptions.h"
#include "platform/data/Query.h"
#include "platform/data/SqlDateText.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/Format.h"

#include <cmath>
#include <map>
#include <optional>

namespace {

// A setting the daily run cannot check; it is skipped, not the run.
RTL_DECLARE_EXCEPTION(EDateAlertSkipped, Exception);

// Open work orders (no actual finish, not 100% complete, alerts on) on jobs whose status is not 0.
// Each of these statements ends in a space so callers can append "AND " and a filter.
const char* const WorkOrderStatement =
    "Select WO.* From WO, JOBS Where WO.JobNbr = JOBS.JobNbr AND WO.ActualFinDt IS NULL AND "
    "WO.PercentComp != 100 AND WO.GenerateAlerts = 1 AND JOBS.JobStatusNbr != 0 ";
const char* const ActionItemStatement =
    "Select AI.* From ACTION_ITEM AI, JOBS Where AI.JobNbr = JOBS.JobNbr AND AI.FinishDt IS NULL "
    "AND JOBS.GenerateAlerts = 1 AND JOBS.JobStatusNbr != 0 ";
const char* const RfiStatement =
    "Select RFI.* From RFI, JOBS Where RFI.DornJobNbr = JOBS.JobNbr AND RFI.ReceivedDt IS NULL "
    "AND JOBS.GenerateAlerts = 1 AND JOBS.JobStatusNbr != 0 ";
// Orders with alerts on, leaving out statuses 4 and 5.
const char* const OrderStatement =
    "Select PO.* From PURCHASE_ORDER PO Where PO.GenerateAlerts = 1 AND PO.PoStatusNbr != 4 AND "
    "PO.PoStatusNbr != 5 ";
// PoStatusNbr is selected beside the item's own columns because CheckRows compares it for the item
// alerts 77 and 78.
const char* const OrderItemStatement =
    "Select PI.*, PO.PoStatusNbr From PO_ITEM PI Left Outer Join PURCHASE_ORDER PO on PI.PoNbr "
    "= PO.PoNbr Where PO.GenerateAlerts = 1 AND PO.PoStatusNbr != 4 AND PO.PoStatusNbr != 5 ";

// The hours of each employee with clock rows in the period, as "TotalHrs".
const char* const HoursStatement =
    "select distinct T1.EmpNbr, E.DeptNbr, ( SELECT ( IFNULL(sum(IFNULL(T2.RegTime,0)),0) + "
    "IFNULL(sum(IFNULL(T2.Ot1Time,0)),0) + IFNULL(sum(IFNULL(T2.Ot2Time,0)),0) ) / 60.0 as "
    "'TotalHrs' from TIMECLOCK T2 where T2.WorkDt %s and T2.EmpNbr = T1.EmpNbr ) as 'TotalHrs' "
    "from TIMECLOCK T1 left outer join EMPLOYEE E on E.EmpNbr = T1.EmpNbr where %s T1.WorkDt %s ";

// Alert ids 31 and 32 look at whole orders; the other order alerts use order items, and this test
// picks the statement and the keys read from the row.
bool IsOrderId(int AlertId) {
    return AlertId == 31 || AlertId == 32;
}

// The clause each source id adds to the filter; nullptr when the source type
// takes no filter.
const char* ClauseFormat(std::uint8_t Source) {
    switch (Source) {
    case 1:
    case 5:
    case 7:
        return "%s JOBS.ProjManagerId = %d";
    case 2:
    case 6:
    case 8:
        return "%s WO.EmpNbr = %d";
    case 3:
    case 9:
        return "%s PO.EmpNbr = %d";
    case 4:
        return "%s PO.ReqByEmpNbr = %d";
    case 11:
        return "%s DeptNbr = %d";
    case 13:
        return "%s InvTypeNbr = %d";
    case 17:
        return "%s AI.AssignedTo = %d";
    case 18:
        return "%s UL.DORN_USER = %d";
    case 19:
        return "%s EmpNbr = %d";
    default:
        return nullptr;
    }
}

// Example: source 2 with ids 7 and 9 gives "( WO.EmpNbr = 7 OR WO.EmpNbr = 9)". The first clause
// gets "(" as its joiner and each later one gets " OR". Source 11 ends in ") AND " because the
// hours statement puts the filter straight before "T1.WorkDt".
AnsiString FilterText(const AlertSetting& Setting) {
    const char* clause = ClauseFormat(Setting.Source);
    // A source type without a clause yields an empty filter, and then empty SourceIds are no
    // error.
    if (!clause) return AnsiString();
    // With a clause but no ids, the statement would end in a dangling "AND ", so the setting is
    // skipped instead.
    if (Setting.SourceIds.empty())
        throw EDateAlertSkipped(
            Format("Date alert setting (%d) for Alert Id (%d) with source type %d has no source "
                   "ids: skipped.",
                   Setting.AlertSettingNbr, Setting.AlertId, static_cast<int>(Setting.Source)));
    AnsiString text;
    for (const std::int32_t id : Setting.SourceIds)
        text += Format(clause, text.empty() ? "(" : " OR", id);
    text += Setting.Source == 11 ? ") AND " : ")";
    return text;
}

// Marked noreturn so DateAlertStatement's default case needs no return value.
[[noreturn]] void NoStatement(const AlertSetting& Setting) {
    throw EDateAlertSkipped(Format(
        "Only handling for WO / PO / Inv source types implemented for date-generated alerts. "
        "Setting (%d), Alert Id (%d), source type %d: skipped.",
        Setting.AlertSettingNbr, Setting.AlertId, static_cast<int>(Setting.Source)));
}

AnsiString HoursStatementText(const AnsiString& Filter, const AnsiString& Period) {
    // Period fills two places: the subquery's WorkDt test for the summed hours and the outer row
    // selection. The filter goes between "where" and the outer WorkDt test.
    return Format(HoursStatement, Period, Filter, Period);
}

// The days from the batch start to Date, rounded up: 2.3 days ahead is 3,
// 1.7 days ago is -1.
AnsiString DaysText(TDateTime Date, TDateTime Start) {
    return FloatToStr(std::ceil(static_cast<double>(Date) - static_cast<double>(Start)));
}

AnsiString WorkOrderStatusText(int Status) {
    // A status missing from the map gives an empty text rather than an error.
    static const std::map<int, const char*> names = {
        {0, "Pending"},   {1, "Engineering"}, {2, "Purchasing"},   {3, "Ready"},    {4, "Released"},
        {5, "Completed"}, {6, "Shipped"},     {7, "Installation"}, {8, "Invoiced"}, {9, "Paid"},
    };
    const auto found = names.find(Status);
    return found == names.end() ? AnsiString() : AnsiString(found->second);
}

std::optional<double> GroupValue(const AlertValueGroup& Group, std::size_t Index) {
    // A group shorter than Index + 1 gives nullopt, so callers can tell a missing value from a
    // value of zero.
    if (Group.size() <= Index) return std::nullopt;
    return Group[Index].Value.AsDouble();
}

// The test of one row against one value group; when it passes it has set the
// row's texts on Alert.
class RowCheck {
public:
    // Keeps a reference to the dataset rather than to one record. Each read sees the current
    // record, so one RowCheck serves the whole loop while the cursor moves, and the dataset must
    // outlive it.
    RowCheck(const TDataSet& Row, TDateTime Start) : FRow(Row), FStart(Start) {}

    // Date column due within Days of the batch start (past dates included).
    bool Due(const char* Column, double Days) const {
        // A null date is never due. Example: start 100.0 and Days 3 make 102.5 due and 104 not.
        return !FieldIsNull(FRow, Column) &&
               static_cast<double>(FRow.FieldByName(Column)->AsDateTime()) <=
                   static_cast<double>(FStart) + Days;
    }
    AnsiString Days(const char* Column) const {
        return DaysText(FRow.FieldByName(Column)->AsDateTime(), FStart);
    }
    int Int(const char* Column) const { return FieldInt(FRow, Column); }
    bool Null(const char* Column) const { return FieldIsNull(FRow, Column); }

private:
    const TDataSet& FRow;
    TDateTime FStart;
};

bool CheckWorkOrderRow(int AlertId, const RowCheck& Row, const AlertValueGroup& Group,
                       AlertTransaction& Alert) {
    // Group value 0 is the days ahead. Value 1 is the limit, which every work-order alert except
    // 16 needs.
    const auto v = GroupValue(Group, 0);
    const auto w = GroupValue(Group, 1);
    if (!v || (AlertId != 16 && !w)) return false;
    // The limit stays 0 only for alert 16, which never reads it.
    const int limit = w ? static_cast<int>(Group[1].Value.AsInteger()) : 0;
    switch (AlertId) {
    case 13:
    case 14:
    case 15: {
        const char* date = AlertId == 13 ? "SchedStartDt" : AlertId == 14 ? "SchedFinDt" : "ShipDt";
        // The status must lie below the limit: a limit of 4 lets statuses 0 to 3 through.
        if (!Row.Due(date, *v) || !(Row.Int("WorkOrdStatusNbr") < limit)) return false;
        Alert.Arg1 = Row.Days(date);
        Alert.Arg2 = WorkOrderStatusText(Row.Int("WorkOrdStatusNbr"));
        return true;
    }
    case 16:
        // Alert 16: the scheduled finish is near but the work order has not started.
        if (!Row.Due("SchedFinDt", *v) || !Row.Null("ActualStartDt")) return false;
        Alert.Arg1 = Row.Days("SchedFinDt");
        return true;
    default: {
        // 17, 18: by the finish date; 19, 20: by the ship date, and only
        // while the work order has not gone past Completed.
        const bool byShipDate = AlertId == 19 || AlertId == 20;
        const char* date = byShipDate ? "ShipDt" : "SchedFinDt";
        const char* figure = AlertId == 17 || AlertId == 19 ? "PercentComp" : "PercentBudget";
        // A null percentage fails the test rather than counting as zero.
        if (!Row.Due(date, *v) || Row.Null(figure) || !(Row.Int(figure) < limit)) return false;
        if (byShipDate && Row.Int("WorkOrdStatusNbr") > 5) return false;
        Alert.Arg1 = Row.Days(date);
        Alert.ValueText = IntToStr(Row.Int(figure));
        return true;
    }
    }
}

void CheckRows(AlertContext& Context, AlertSetting& Setting, TQuery& Rows) {
    const int id = Setting.AlertId;
    // Any other id throws a plain Exception, which ScanDateAlerts logs as a skipped setting before
    // any alert of it is written.
    const bool known = (id >= 13 && id <= 20) || id == 31 || id == 32 || id == 73 || id == 77 ||
                       id == 78 || id == 81 || id == 82 || id == 86 || id == 87 || id == 88;
    if (!known) throw Exception(Format("Unknown date alert encountered: (%d)", id));

    // One start time for every row, so all the day counts share a reference point.
    const TDateTime start = Context.Host.BatchStartTime();
    const RowCheck row(Rows, start);
    for (Rows.First(); !Rows.Eof(); Rows.Next()) {
        // A fresh transaction per row keeps texts set for an earlier row from leaking into this
        // one.
        AlertTransaction alert;
        alert.AlertNbr = id;
        alert.EmpNbrGeneratedTrans = 0;
        alert.RecipientNbr = Setting.EmpNbr;
        alert.EventTimeStamp = Now();
        alert.Priority = static_cast<std::int8_t>(Setting.Priority);
        alert.EmailCode = Setting.EmailFrequency;

        // Keys and texts that belong to the row whatever the groups say.
        const char* dateColumn = nullptr;
        // Ids 13 to 20 are the work-order alerts checked by CheckWorkOrderRow.
        if (id <= 20) {
            alert.JobNbr = row.Int("JobNbr");
            alert.JobItemNbr = row.Int("JobItemNbr");
            alert.WoNbr = row.Int("WoNbr");
        } else if (IsOrderId(id)) {
            alert.PoNbr = row.Int("PoNbr");
            dateColumn = "ReqByDt";
        } else if (id == 77 || id == 78) {
            alert.PoNbr = row.Int("PoNbr");
            alert.PoItemNbr = row.Int("PoItemNbr");
            alert.Arg2 = FieldText(Rows, "Descr");
            dateColumn = "ReqByDt";
        } else if (id == 73) {
            alert.InvNbr = row.Int("InvNbr");
        } else if (id == 81) {
            alert.JobNbr = row.Int("JobNbr");
            alert.ActionItemNbr = row.Int("ActionItemNbr");
            alert.Arg2 = FieldText(Rows, "Descr");
            dateColumn = "NeedByDt";
        } else if (id == 82) {
            alert.JobNbr = row.Int("DornJobNbr");
            alert.RFINbr = row.Int("RFINbr");
            alert.Arg2 = IntToStr(alert.RFINbr) + " - " + FieldText(Rows, "Descr");
            dateColumn = "RequiredByDt";
        } else if (id == 86) {
            alert.QuoteNbr = row.Int("QuoteNbr");
            alert.Arg2 = IntToStr(alert.QuoteNbr) + " - " + FieldText(Rows, "Descr");
            dateColumn = "NeedPricesByDt";
        } else {
            // The remaining ids, 87 and 88, are the hours alerts, whose rows carry EmpNbr.
            alert.EmpNbr = row.Int("EmpNbr");
        }

        bool passed = false;
        // Example: on order 10 with 2 reserved, on hand 5 with 1 reserved gives 12 available. A
        // reorder point of 12 passes, and a null reorder point never alerts.
        if (id == 73) {
            // Once per row, whatever the groups.
            if (!row.Null("ReorderPoint")) {
                const double available =
                    (FieldFloat(Rows, "QtyOnOrder") - FieldFloat(Rows, "QtyOnOrderReserved")) +
                    (FieldFloat(Rows, "QtyOnHand") - FieldFloat(Rows, "QtyOnHandReserved"));
                const double reorderPoint = FieldFloat(Rows, "ReorderPoint");
                if (available <= reorderPoint) {
                    alert.Arg1 = FloatToStr(available);
                    alert.Arg2 = FloatToStr(reorderPoint);
                    passed = true;
                }
            }
        } else if ((id == 81 || id == 82 || id == 86) && row.Null(dateColumn)) {
            passed = false;
        } else {
            // Groups are tried in order and the first that passes wins, so its texts stay on the
            // alert. A group without a first value is skipped.
            for (const AlertValueGroup& group : Setting.ValueGroups) {
                const auto v = GroupValue(group, 0);
                if (!v) continue;
                if (id <= 20) {
                    passed = CheckWorkOrderRow(id, row, group, alert);
                } else if (id == 87 || id == 88) {
                    if (!row.Null("TotalHrs")) {
                        const double hours = FieldFloat(Rows, "TotalHrs");
                        // Zero hours never alert. Example: a limit of 40 and 32.5 hours give Arg1
                        // "32.50" and ValueText "40".
                        if (hours > 0 && *v > hours) {
                            alert.Arg1 = FloatToStrF(hours, ffFixed, 11, 2);
                            alert.ValueText = FloatToStr(*v);
                            passed = true;
                        }
                    }
                } else if (id == 81 || id == 82 || id == 86) {
                    if (row.Due(dateColumn, *v)) {
                        alert.Arg1 = row.Days(dateColumn);
                        passed = true;
                    }
                } else {
                    // Orders and order items: open (1) or back-ordered (2).
                    const int status = id == 31 || id == 77 ? 1 : 2;
                    if (row.Due(dateColumn, *v) && !row.Null("PoStatusNbr") &&
                        row.Int("PoStatusNbr") == status) {
                        alert.Arg1 = row.Days(dateColumn);
                        passed = true;
                    }
                }
                if (passed) break;
            }
        }
        if (!passed) continue;
        // The order alerts of sources 5 and 6 select orders through job or work-order links, and
        // only these call FindPoOwner before the alert is made.
        if ((id == 31 || id == 32 || id == 77 || id == 78) &&
            (Setting.Source == 5 || Setting.Source == 6))
            FindPoOwner(Context, alert, Setting);
        // Written inside the unit of work that ScanDateAlerts opened, so it is kept only if the
        // whole setting commits.
        CreateAlert(Context, alert);
    }
}

// The hours checks: the work date is today from 15:00, yesterday before.
// Returns false when there is nothing to check (a weekly check on a day that
// is not the last of the week).
bool OpenHoursStatement(AlertContext& Context, const AlertSetting& Setting) {
    TQuery& query = *Context.Main.CommonSql3;
    const TDateTime now = Now();
    const double today = std::floor(static_cast<double>(now));
    const double timeOfDay = static_cast<double>(now) - today;
    // 0.625 of a day is 15:00: at 14:59 the work date is yesterday, and at 15:00 it is today.
    const AnsiString workDate = SqlDateText(TDateTime(timeOfDay >= 0.625 ? today : today - 1));
    const AnsiString filter = FilterText(Setting);

    if (Setting.AlertId == 87) {
        OpenStatement(query, HoursStatementText(filter, Format("= '%s'", workDate)));
        return true;
    }
    // Only 87 (daily) and 88 (weekly) have hours checks; any other id on source 10 or 11 is
    // skipped.
    if (Setting.AlertId != 88)
        throw EDateAlertSkipped(Format("Unhandled alert encountered. Setting (%d), Alert Id (%d): "
                                       "skipped.",
                                       Setting.AlertSettingNbr, Setting.AlertId));
    const AnsiString first = WeekFirstDayExpression(workDate);
    const AnsiString last = WeekLastDayExpression(workDate);
    // A one-row query that returns 1 when the work date is the last day of its week.
    OpenStatement(query, Format("select CASE WHEN '%s' = (%s) THEN 1 ELSE 0 END as 'AtEndOfWeek' ",
                                workDate, last));
    // On any other day the weekly check does nothing, and ScanDateAlerts returns without opening a
    // unit of work.
    if (query.Fields()[0]->AsInteger() == 0) return false;
    // The range is inclusive of both the first and the last day of the week.
    OpenStatement(query, HoursStatementText(filter, Format("between %s and %s", first, last)));
    return true;
}

// The day of the week the way the shop server numbers it: Monday 1 to
// Sunday 7 (SQLite's own count starts at Sunday 0).
AnsiString WeekDayNumber(const AnsiString& IsoDate) {
    // Example: Sunday's 0 becomes (0+6)%7+1 = 7 and Monday's 1 becomes 1. The doubled percent
    // signs survive Format as single ones for strftime.
    return Format("(((CAST(strftime('%%w', %s) AS INTEGER) + 6) %% 7) + 1)", IsoDate);
}

} // namespace

AnsiString WeekFirstDayExpression(const AnsiString& WorkDate) {
    // The Sunday on or before the work date, moved by the options' first
    // day of the week; a start after the work date belongs to the week before.
    const AnsiString iso = Format("replace('%s','/','-')", WorkDate);
    const AnsiString weekDay = WeekDayNumber(iso);
    // The weekday number is subtracted, with Sunday's 7 counted as 0, which gives the Sunday on or
    // before the date; FirstDayOfWeek - 1 days are then added. Example: for a Wednesday,
    // FirstDayOfWeek 2 gives the Monday before. FirstDayOfWeek 5 gives the Thursday after, which
    // the next step moves back 7 days.
    const AnsiString first =
        Format("(julianday(%s) - (CASE WHEN %s = 7 THEN 0 ELSE %s END) + (select FirstDayOfWeek "
               "- 1 from DORNWICK_OPTIONS))",
               iso, weekDay, weekDay);
    // The julian day goes back to a date with the dashes turned back into slashes, matching the
    // work dates written into statements.
    return Format("replace(date(CASE WHEN %s > julianday(%s) THEN %s - 7 ELSE %s END),'-','/')",
                  first, iso, first, first);
}

AnsiString WeekLastDayExpression(const AnsiString& WorkDate) {
    const AnsiString iso = Format("replace('%s','/','-')", WorkDate);
    const AnsiString weekDay = WeekDayNumber(iso);
    // The same Sunday plus LastDayOfWeek - 1. A day before the work date is moved a week on: for a
    // Wednesday, LastDayOfWeek 1 lands on the Sunday before and becomes the Sunday after.
    const AnsiString last =
        Format("(julianday(%s) - (CASE WHEN %s = 7 THEN 0 ELSE %s END) + (select LastDayOfWeek "
               "- 1 from DORNWICK_OPTIONS))",
               iso, weekDay, weekDay);
    return Format("replace(date(CASE WHEN %s < julianday(%s) THEN %s + 7 ELSE %s END),'-','/')",
                  last, iso, last, last);
}

AnsiString DateAlertStatement(const AlertSetting& Setting) {
    const int id = Setting.AlertId;
    const std::uint8_t source = Setting.Source;
    // The source type picks the table and the filter column, and within it the alert id picks the
    // statement.
    switch (source) {
    case 1:
    case 7:
        return AnsiString(id == 81   ? ActionItemStatement
                          : id == 82 ? RfiStatement
                                     : WorkOrderStatement) +
               "AND " + FilterText(Setting) + " ";
    case 2:
    case 8:
        return AnsiString(WorkOrderStatement) + "AND " + FilterText(Setting) + " ";
    case 3:
    case 4:
    case 9:
        return AnsiString(IsOrderId(id) ? OrderStatement : OrderItemStatement) + "AND " +
               FilterText(Setting) + " ";
    case 5:
        // Source 5 keeps orders that have an item linked to a job matching the filter. Source 6
        // below does the same through the item's work order.
        if (IsOrderId(id))
            return AnsiString(OrderStatement) +
                   "AND PO.POnbr in (Select distinct PI.PoNbr From PO_ITEM_JOB PIJ Left Outer Join "
                   "PO_ITEM PI on PIJ.PoItemNbr = PI.PoItemNbr Left Outer Join JOB_ITEM JI on "
                   "PIJ.JobItemNbr = JI.JobItemNbr Left Outer Join JOBS on JI.JobNbr = JOBS.JobNbr "
                   "Where " +
                   FilterText(Setting) + " )";
        return AnsiString(OrderItemStatement) +
               "AND PI.PoItemNbr in (Select distinct PIJ.PoItemNbr From PO_ITEM_JOB PIJ Left Outer "
               "Join JOB_ITEM JI on PIJ.JobItemNbr = JI.JobItemNbr Left Outer Join JOBS on "
               "JI.JobNbr = JOBS.JobNbr Where " +
               FilterText(Setting) + " )";
    case 6:
        if (IsOrderId(id))
            return AnsiString(OrderStatement) +
                   "AND PO.POnbr in (Select distinct PI.PoNbr From PO_ITEM_JOB PIJ Left Outer Join "
                   "PO_ITEM PI on PIJ.PoItemNbr = PI.PoItemNbr Left Outer Join WO on PIJ.WoNbr = "
                   "WO.WoNbr Where " +
                   FilterText(Setting) + " )";
        return AnsiString(OrderItemStatement) +
               "AND PI.PoItemNbr in (Select distinct PIJ.PoItemNbr From PO_ITEM_JOB PIJ Left Outer "
               "Join WO on PIJ.WoNbr = WO.WoNbr Where " +
               FilterText(Setting) + " )";
    // Source 12 selects all inventory items, unfiltered.
    case 12:
        return "Select * From INVENTORY_ITEM ";
    case 13:
        return "Select * From INVENTORY_ITEM Where " + FilterText(Setting) + " ";
    // Sources 14 and 15 take every open row of the statement, with no filter.
    case 14:
        return id == 81 ? ActionItemStatement : id == 82 ? RfiStatement : WorkOrderStatement;
    case 15:
        return IsOrderId(id) ? OrderStatement : OrderItemStatement;
    case 17:
        return AnsiString(ActionItemStatement) + "AND " + FilterText(Setting) + " ";
    case 18:
        // Requests for information whose creator's logon matches the filter on UL.DORN_USER.
        return "Select RFI.* From RFI, JOBS, USER_LOGON UL Where RFI.DornJobNbr = JOBS.JobNbr AND "
               "RFI.CreatedByNbr = UL.ContactNbr AND RFI.ReceivedDt IS NULL AND "
               "JOBS.GenerateAlerts = 1 AND JOBS.JobStatusNbr != 0 AND " +
               FilterText(Setting) + " ";
    case 19:
        return "Select * From QUOTE_REQUEST Where " + FilterText(Setting) + " ";
    default:
        // Source types without a statement here, including the hours sources 10 and 11, throw a
        // skip.
        NoStatement(Setting);
    }
}

void RunDateAlerts(AlertContext& Context) {
    // The daily run comes once a day: what one alert id or setting fails on
    // must not cost everybody else their date alerts of the day.
    for (const AlertDefinition& definition : GetScheduledAlertDefinitions()) {
        std::vector<AlertSetting> settings;
        try {
            // A failure to read the settings costs only this alert id, except a database failure,
            // which ends the run.
            settings = GetAlertSettings(Context, definition.AlertId);
        } catch (const EDatabaseUnusable&) {
            throw;
        } catch (const Exception& error) {
            Context.Host.LogLine(Format("%s (the date alerts of Alert Id %d were not checked)",
                                        EscapedLogText(error.Message), definition.AlertId));
            continue;
        }
        // Each setting's own failures are caught inside ScanDateAlerts, so the loop goes on to the
        // next.
        for (AlertSetting& setting : settings)
            ScanDateAlerts(Context, setting);
    }
}

void ScanDateAlerts(AlertContext& Context, AlertSetting& Setting) {
    const std::uint8_t source = Setting.Source;
    // For these source types the filter is the setting's own EmpNbr, replacing any stored ids:
    // source 2 with EmpNbr 12 gives "( WO.EmpNbr = 12)".
    if ((source >= 1 && source <= 6) || (source >= 17 && source <= 19))
        Setting.SourceIds.assign(1, Setting.EmpNbr);
    try {
        TQuery& query = *Context.Main.CommonSql3;
        if (source == 10 || source == 11) {
            if (!OpenHoursStatement(Context, Setting)) return;
        } else {
            OpenStatement(query, DateAlertStatement(Setting));
        }
        // Opened only after the statement has opened. An exception before Commit leaves none of
        // this setting's alerts written.
        AlertUnitOfWork work(Context);
        CheckRows(Context, Setting, query);
        work.Commit();
    } catch (const EDateAlertSkipped& skipped) {
        Context.Host.LogLine(EscapedLogText(skipped.Message));
    } catch (const EDatabaseUnusable&) {
        // The database as a whole failed: every later setting would too.
        throw;
    } catch (const Exception& error) {
        // A row the check cannot read (a date that is no date, a column
        // the statement of this source type does not select), an order
        // without an owner: the setting's alerts written so far are rolled
        // back with it.
        Context.Host.LogLine(
            Format("%s (date alert setting %d for Alert Id %d skipped; none of its alerts were "
                   "written)",
                   EscapedLogText(error.Message), Setting.AlertSettingNbr, Setting.AlertId));
    }
}
