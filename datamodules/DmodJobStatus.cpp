/*
 * Keeps the job-status list and its name lookups. The constructor names the module and builds its
 * queries. SelectAllQuery, with its data source, shows the statuses above 0, ordered by name. The
 * update, insert and delete statements take the status text and number as parameters. SelectAllQ2
 * and CommonSql start empty and get their SQL when OpenJobStatusList or GetJobStatusName runs.
 */
#include "datamodules/DmodJobStatus.h"

#include "datamodules/DmodCommon.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"

TJobStatusDmod::TJobStatusDmod(TComponent* AOwner) : TComponent(AOwner) {
    // This sets the name that other modules pass to PeerDmod to find this module.
    SetName(DmodNames::JobStatus);
    CreateComponents();
}

void TJobStatusDmod::CreateComponents() {
    SelectAllQuery = NewQuery(this, "SelectAllQuery",
                              {"select JobStatusNbr, JobStatus ", "from JOB_STATUS",
                               "where JobStatusNbr > 0", "order by JobStatus"});
    AddDataFields(this, SelectAllQuery,
                  {{"JobStatusNbr", ftInteger}, {"JobStatus", ftString, 25, "Job Status"}});
    TField* number = SelectAllQuery->FieldByName("JobStatusNbr");
    // The insert names only JobStatus, so the database supplies the number, and the field is
    // hidden and read-only.
    number->SetReadOnly(true);
    number->SetRequired(true);
    number->SetVisible(false);
    TField* status = SelectAllQuery->FieldByName("JobStatus");
    status->SetDisplayWidth(40);
    status->SetRequired(true);
    DsJobStatus = NewDataSource(this, "DsJobStatus", SelectAllQuery, false);

    UpdateJobStatusSql =
        NewQuery(this, "UpdateJobStatusSql",
                 {"update JOB_STATUS", "set JobStatus = :status", "where JobStatusNbr = :id"});
    InsertJobStatusSql = NewQuery(this, "InsertJobStatusSql",
                                  {"insert ", "into JOB_STATUS (JobStatus) values (:status)"});
    DeleteJobStatusSql = NewQuery(this, "DeleteJobStatusSql",
                                  {"delete from  JOB_STATUS", "where JobStatusNbr = :id"});
    // SelectAllQ2 is empty until OpenJobStatusList sets its statement.
    SelectAllQ2 = NewQuery(this, "SelectAllQ2", {});
    CommonSql = NewQuery(this, "CommonSql", {});
}

void TJobStatusDmod::OpenJobStatusList() {
    SetStatement(*SelectAllQ2, {"select JobStatusNbr, JobStatus from JOB_STATUS where "
                                "JobStatusNbr >= 0 order by JobStatus"});
    SelectAllQ2->Open();
}

void TJobStatusDmod::GetJobStatusName(int JobStatusNbr, AnsiString& Name) {
    OpenLookup(*CommonSql, {"Select JobStatus from JOB_STATUS where JobStatusNbr = :a"},
               {JobStatusNbr});
    // An unknown number gives the empty name; otherwise RequiredText reads JobStatus with the
    // table, column and key it is given.
    if (CommonSql->RecordCount() == 0)
        Name = "";
    else
        Name = RequiredText(*CommonSql, "JOB_STATUS", "JobStatus", "JobStatusNbr", JobStatusNbr);
}
