/*
 * Implements the connection that serves columns and rows to the report engine. The constructor
 * registers it with the manager and creates its buffer, and a listener thread starts at design
 * time or once RuntimeVisibility asks for it. On the main thread, RunCommand passes each command
 * to a bound event or to the class's Do... default, and the reply is built in the buffer. Columns
 * are recorded through DefineColumn. BuildRow lays out an end flag, a length, an offset table and
 * then the values written by PutValue. With LocalFilter, filter values read by CmdSetFilter are
 * compared while a row is built, and CmdFirst and CmdNext skip rows that fail them.
 */
#include "reportconn/DcCustomConnection.h"

#include "platform/classes/ApplicationException.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Publish.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"
#include "platform/sys/NamedEvent.h"
#include "platform/sys/NamedMutex.h"
#include "reportconn/DataConnectManager.h"
#include "reportconn/DataConnectThread.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace reportconn {

TDcCustomConnection::TDcCustomConnection(TComponent* AOwner)
    : TDkComponent(AOwner), FFieldAliasList(std::make_unique<TStringList>()) {
    DataConnectManager().Add(this);
    // The identity is the one reported in the handshake.
    FIdentity = DataConnectManager().NextIdentity();
    // A connection with no owner, or whose owner is not being designed, counts as run time.
    FRunTime = !(AOwner && AOwner->ComponentState().Contains(csDesigning));
    // If creating the buffer throws, the registration made above is undone, so the manager keeps
    // no pointer to an object that never finished construction.
    try {
        FBuffer = std::make_unique<TRPBuffer>();
    } catch (...) {
        DataConnectManager().Remove(this);
        throw;
    }
    if (!FRunTime) StartListener();
}

TDcCustomConnection::~TDcCustomConnection() {
    StopListener();
    DataConnectManager().Remove(this);
}

void TDcCustomConnection::SetRuntimeVisibility(TRuntimeVisibility Value) {
    FRuntimeVisibility = Value;
    // Starts a listener only while none is set; a later change only alters the visibility the
    // handshake reports.
    if (!FThread && (Value == rtDeveloper || Value == rtEndUser)) StartListener();
}

void TDcCustomConnection::ReadVisible(bool Value) {
    if (Value) SetRuntimeVisibility(rtEndUser);
}

void TDcCustomConnection::SetFieldAliasList(const TStrings* Value) {
    FFieldAliasList->Assign(Value);
}

void TDcCustomConnection::ChangeName(const AnsiString& NewName) {
    // The lock lets the listener thread read the name through ListenName while the main thread
    // renames.
    std::lock_guard guard(FNameLock);
    TDkComponent::ChangeName(NewName);
    FListenName = NewName;
}

AnsiString TDcCustomConnection::ListenName() const {
    std::lock_guard guard(FNameLock);
    return FListenName;
}

AnsiString TDcCustomConnection::DataEventName() const {
    // Builds the same name the listener opened in Execute, e.g. RDCDTDATA_Conn1 at design time, so
    // StopListener can signal the very event the thread waits on.
    return AnsiString(FRunTime ? "RDCRTDATA_" : "RDCDTDATA_") + ListenName();
}

void TDcCustomConnection::StartListener() {
    // The thread is created suspended and started only after FThread is set.
    FThread = new TDataConnectThread(this);
    FThread->Start();
}

void TDcCustomConnection::StopListener() {
    // Returns at once when no listener was started or it has already ended, so a descendant's
    // destructor and this one may both call it.
    if (!FThread || FThreadFinished) return;
    {
        std::lock_guard guard(FPauseLock);
        // The flag is set under the pause lock, so the listener cannot check the predicate and
        // then miss the notify before it waits.
        FStopping = true;
    }
    FPause.notify_all();
    // The last touch of the thread object: once terminated, the thread may
    // leave its loop and free itself at any moment.
    FThread->Terminate();
    std::unique_ptr<TNamedMutex> controller;
    bool owned = false;
    try {
        controller = std::make_unique<TNamedMutex>(RDCControler);
        // The shared controller mutex is held for the rest of the shutdown when it can be taken
        // within one second; abandoned counts as taken, and a timeout just goes on without it.
        const TWaitResult got = controller->WaitFor(1000);
        owned = got == TWaitResult::wrSignaled || got == TWaitResult::wrAbandoned;
    } catch (const Exception& E) {
        // The engine may be in the middle of a conversation that this end
        // now cuts short: not silently.
        controller.reset();
        SayWhy("Report connection '" + ListenName() +
               "' ends without waiting for the engine: " + E.Message);
    }
    std::unique_ptr<TNamedEvent> data;
    try {
        // Signalling the data event wakes the listener from its one-second wait, so it sees
        // Terminated at once; if the event cannot be opened, the thread notices on its next
        // timeout.
        data = std::make_unique<TNamedEvent>(DataEventName(), false, false);
        data->SetEvent();
    } catch (const Exception&) {
    }
    // A command the thread handed over before it saw the request to stop
    // waits for the main thread: run it (it answers empty) or both wait for
    // ever.
    while (!FThreadFinished) {
        // On the main thread, CheckSynchronize runs pending Synchronize calls: RunCommand answers
        // empty because FStopping is set, and ReportFailure shows nothing. Other threads only
        // yield.
        if (!InMainThread() || !CheckSynchronize(5)) std::this_thread::yield();
    }
    // Cleared only after the thread has finished, so Listening turns false from here on.
    FThread = nullptr;
    // A wake-up signal the thread did not take would pass a stale request to
    // the next connection of this name.
    if (data) data->ResetEvent();
    // Released only when it was obtained above.
    if (owned) controller->Release();
}

void TDcCustomConnection::ReportFailure(const AnsiString& Message) {
    if (!FStopping) SayWhy(Message);
}

void TDcCustomConnection::SayWhy(const AnsiString& Message) {
    // Compares with the last message only: A, A shows once, but A, B, A shows all three.
    if (Message == FLastFailure) return;
    FLastFailure = Message;
    try {
        // Wrapped as an EOSError so it is shown through the application's exception handling like
        // any other failure.
        ApplicationHandleException(this, std::make_exception_ptr(EOSError(Message)));
    } catch (...) {
        // The display failed: the connection goes on serving what it can.
    }
}

void TDcCustomConnection::PauseListener(int TimeoutMs) {
    std::unique_lock lock(FPauseLock);
    // The predicate returns at once if FStopping was set before the wait began.
    FPause.wait_for(lock, std::chrono::milliseconds(TimeoutMs),
                    [this] { return FStopping.load(); });
}

// --- Commands ---------------------------------------------------------------

void TDcCustomConnection::RunCommand(std::int32_t Command) {
    // Commands reaching the main thread during StopListener run no handler and release the engine
    // with an empty reply.
    if (FStopping) {
        FBuffer->WriteEmptyHeader();
        return;
    }
    try {
        switch (Command) {
        case cmdFirst:
            CmdFirst();
            break;
        case cmdNext:
            CmdNext();
            break;
        case cmdEOF:
            CmdEOF();
            break;
        case cmdGetCols:
            CmdGetCols();
            break;
        case cmdGetRow:
            BuildRow();
            break;
        case cmdSetFilter:
            CmdSetFilter();
            FBuffer->WriteEmptyHeader();
            break;
        case cmdGetSorts:
            OnGetSorts ? OnGetSorts(this) : DoGetSorts();
            // Unlike the commands around it, this reply carries what the handler wrote; DoGetSorts
            // writes just an empty string.
            FBuffer->WriteHeader();
            break;
        case cmdSetSort:
            OnSetSort ? OnSetSort(this) : DoSetSort();
            FBuffer->WriteEmptyHeader();
            break;
        case cmdOpen:
            OnOpen ? OnOpen(this) : DoOpen();
            FBuffer->WriteEmptyHeader();
            break;
        case cmdRestore:
            OnRestore ? OnRestore(this) : DoRestore();
            FBuffer->WriteEmptyHeader();
            break;
        default:
            FBuffer->WriteEmptyHeader();
            break;
        }
    } catch (...) {
        // The engine is told there is nothing, instead of reading a reply
        // that was cut short.
        FBuffer->ReleaseOverflow();
        FBuffer->WriteEmptyHeader();
        // A handler's own failure is its business; a reply the system had
        // no room for is the connection's, and the engine cannot say why.
        const AnsiString failure = FBuffer->TakeFailure();
        if (!failure.empty())
            ReportFailure("Report connection '" + ListenName() +
                          "' answered without data: " + failure);
    }
    // Cleared after every command, so a value writer called outside BuildRow throws instead of
    // patching a stale table.
    FRowTable = 0;
}

bool TDcCustomConnection::IsEOF() {
    bool eof = false;
    // A bound OnEOF receives false and alone decides; DoEOF is asked only when none is bound.
    if (OnEOF)
        OnEOF(this, eof);
    else
        eof = DoEOF();
    return eof;
}

bool TDcCustomConnection::ValidRow() {
    // With LocalFilter, a row that failed a filter value while being built is invalid before
    // OnValidateRow is asked.
    if (FLocalFilter && !FFilterMatch) return false;
    bool valid = true;
    if (OnValidateRow)
        OnValidateRow(this, valid);
    else
        valid = DoValidateRow();
    return valid;
}

bool TDcCustomConnection::BuildRow() {
    FBuffer->Rewind();
    FRowTable = 0;
    if (IsEOF()) {
        FBuffer->WriteByte(1);
        // Written although the end byte alone follows: a header left from an
        // earlier reply could send the engine to an overflow buffer.
        FBuffer->WriteHeader();
        return true;
    }
    // Flag 0, an int32 length, then one pair of int32 per included column, then the values; e.g.
    // two included columns make a 16-byte table before the first value.
    FBuffer->WriteByte(0);
    const std::size_t lengthAt = FBuffer->Position();
    FBuffer->WriteInt32(0);
    FRowTable = FBuffer->Position();
    for (int i = 0; i < FIncludedCount; ++i) {
        FBuffer->WriteInt32(0);
        FBuffer->WriteInt32(0);
    }
    // Each row starts as matching at column 0; the value writers advance FColumnIndex and may
    // clear FFilterMatch.
    FFilterMatch = true;
    FColumnIndex = 0;
    OnGetRow ? OnGetRow(this) : DoGetRow();
    // The length runs from the start of the offset table to the end of the last value, so it
    // includes the table.
    FBuffer->PatchInt32(lengthAt, static_cast<std::int32_t>(FBuffer->Position() - FRowTable));
    FBuffer->WriteHeader();
    return false;
}

void TDcCustomConnection::CmdFirst() {
    OnFirst ? OnFirst(this) : DoFirst();
    // With LocalFilter the row must be built before ValidRow, since only building it compares the
    // filter values; without it, EOF is checked first and the row is built once.
    const bool end = FLocalFilter ? BuildRow() : IsEOF();
    if (!end && !ValidRow())
        CmdNext();
    else if (!FLocalFilter)
        BuildRow();
}

void TDcCustomConnection::CmdNext() {
    for (;;) {
        OnNext ? OnNext(this) : DoNext();
        const bool end = FLocalFilter ? BuildRow() : IsEOF();
        // Stops at the end or at the first valid row; e.g. with LocalFilter and only row 2
        // matching, CmdNext from row 0 builds rows 1 and 2 and leaves row 2 in the buffer.
        if (end || ValidRow()) break;
    }
    // Without LocalFilter the loop only checked EOF, so the row or the end flag is built here
    // once.
    if (!FLocalFilter) BuildRow();
}

void TDcCustomConnection::CmdEOF() {
    FBuffer->WriteByte(IsEOF() ? 1 : 0);
    FBuffer->WriteHeader();
}

void TDcCustomConnection::CmdGetCols() {
    FColumns.clear();
    FIncludedCount = 0;
    FBuffer->Rewind();
    FBuffer->WriteInt32(0);
    OnGetCols ? OnGetCols(this) : DoGetCols();
    // Hidden columns stay out of the count patched over the placeholder: three defined with one
    // hidden sends 2.
    FBuffer->PatchInt32(BufferDataStart, FIncludedCount);
    FBuffer->WriteHeader();
}

void TDcCustomConnection::CmdSetFilter() {
    for (auto& column : FColumns)
        column.FilterValue.reset();
    if (!FLocalFilter) {
        // The request is left in the buffer for OnSetFilter or DoSetFilter to read.
        OnSetFilter ? OnSetFilter(this) : DoSetFilter();
        return;
    }
    // The whole list is read before any of it is kept: a request cut short
    // leaves no filter half set.
    std::vector<std::pair<int, TRPFilterValue>> items;
    while (ReadFilterItem()) {
        for (int i = 0; i < ColumnCount(); ++i) {
            // An item goes to the first column with the same name, compared without case, and the
            // same type; items matching no column are dropped.
            if (SameText(FColumns[i].FieldName, FFilterFieldName) &&
                FColumns[i].DataType == FFilterDataType) {
                items.emplace_back(i, FFilterValue);
                break;
            }
        }
    }
    for (auto& [index, value] : items)
        FColumns[index].FilterValue = value;
}

bool TDcCustomConnection::ReadFilterItem() {
    FFilterFieldName = ReadString();
    if (FFilterFieldName.empty()) return false;
    FFilterOperator = ReadString();
    FFilterValueText = ReadString();
    const std::int32_t type = ReadInteger();
    // Checked before the cast, so an out-of-range number raises EReadError instead of becoming a
    // TRPDataType outside the enumeration.
    if (type < 0 || type >= RPDataTypeCount)
        throw EReadError(
            Format("Report filter on '%s' has an unknown data type %d", FFilterFieldName, type));
    FFilterDataType = static_cast<TRPDataType>(type);
    // Reset so a value from the previous item does not linger in a field this type does not read.
    FFilterValue = TRPFilterValue();
    FFilterValue.Text = FFilterValueText;
    // dtBoolean reads one byte, dtCurrency, dtBCD and dtInt64 an int64, and the date types a
    // double; dtString reads nothing more and compares by Text.
    switch (FFilterDataType) {
    case dtInteger:
        FFilterValue.Whole = ReadInteger();
        break;
    case dtBoolean:
        FFilterValue.Whole = ReadByte() != 0;
        break;
    case dtFloat:
        FFilterValue.Real = ReadExtended();
        break;
    case dtCurrency:
    case dtBCD:
    case dtInt64:
        FFilterValue.Whole = ReadInt64();
        break;
    case dtDate:
    case dtTime:
    case dtDateTime:
        FFilterValue.Real = ReadDouble();
        break;
    default:
        break;
    }
    return true;
}

void TDcCustomConnection::DoGetCols() {
    DefineColumn("FieldName", dtString, "", "FieldName", 30);
}

void TDcCustomConnection::DoGetRow() {
    WriteRawString("[Inactive at design-time]");
}

void TDcCustomConnection::DoOpen() {
    FRowCount = 1;
    FRowIndex = 0;
}

// --- Columns ----------------------------------------------------------------

void TDcCustomConnection::DefineColumn(const AnsiString& Name, TRPDataType DataType,
                                       const AnsiString& Description, const AnsiString& FullName,
                                       int Width) {
    AnsiString output = Name;
    for (int i = 0; i < FFieldAliasList->Count(); ++i) {
        const AnsiString line = FFieldAliasList->Strings(i);
        const auto equals = line.find('=');
        // The first line whose trimmed name part matches without case wins: " Total = Sum "
        // renames Total to Sum, and "Total=" hides it.
        if (equals != AnsiString::npos && SameText(Trim(line.substr(0, equals)), Name)) {
            output = Trim(line.substr(equals + 1));
            break;
        }
    }
    TDataConnectFieldDef column;
    column.FieldName = Name;
    column.DataType = DataType;
    column.Included = !output.empty();
    // The column's slot in the row's offset table, counted among included columns only.
    column.OutputIndex = FIncludedCount;
    FColumns.push_back(column);
    // Hidden columns stay in FColumns so the value writers still step over them.
    if (!column.Included) return;
    ++FIncludedCount;
    // Properties go out as a tag string then its value: N, T (left out for dtString), W, L, D. An
    // empty string ends the column.
    FBuffer->WriteString("N");
    FBuffer->WriteString(output);
    if (DataType != dtString) {
        FBuffer->WriteString("T");
        FBuffer->WriteString(RPDataTypeName(DataType));
    }
    if (Width > 0) {
        FBuffer->WriteString("W");
        FBuffer->WriteString(IntToStr(Width));
    }
    if (!FullName.empty()) {
        FBuffer->WriteString("L");
        FBuffer->WriteString(FullName);
    }
    if (!Description.empty()) {
        FBuffer->WriteString("D");
        FBuffer->WriteString(Description);
    }
    FBuffer->WriteString("");
}

// --- Values -----------------------------------------------------------------

TDataConnectFieldDef& TDcCustomConnection::NextColumn() {
    // Writing past the last defined column, hidden ones included, throws.
    if (FColumnIndex < 0 || FColumnIndex >= ColumnCount())
        throw EReportPrinter("Attempt to write more fields than defined.");
    return FColumns[FColumnIndex];
}

void TDcCustomConnection::PutValue(std::initializer_list<TRPDataType> Accepts,
                                   const std::function<bool(const TRPFilterValue&)>& Matches,
                                   const AnsiString& Display, const AnsiString& ValueText,
                                   std::size_t ValueSize, const std::function<void()>& Write) {
    TDataConnectFieldDef& column = NextColumn();
    // Values of hidden columns, and every value after a filter mismatch, are skipped but still
    // advance the column index.
    if (column.Included && FFilterMatch) {
        // A column with no filter value, or a writer with no Matches such as WriteBlobValue,
        // always passes.
        if (FLocalFilter && Matches && column.FilterValue && !Matches(*column.FilterValue)) {
            FFilterMatch = false;
        } else {
            if (std::find(Accepts.begin(), Accepts.end(), column.DataType) == Accepts.end())
                throw EReportPrinter(
                    Format("Attempt to write different data type than defined (Column %0:s/%1:s).",
                           IntToStr(FColumnIndex + 1), IntToStr(ColumnCount())));
            if (FRowTable == 0) throw EReportPrinter("No row is being written.");
            // Display goes along only when it adds something: "1,000" for the value 1000 is sent,
            // but "1000" is not.
            const bool showDisplay = !Display.empty() && Display != ValueText;
            FBuffer->MakeRoom((showDisplay ? TRPBuffer::StringSize(Display) : 0) + ValueSize);
            // Each included column owns 8 bytes of the table, the value offset at entry and the
            // display offset at entry + 4, both relative to FRowTable; e.g. OutputIndex 2 uses
            // bytes 16..23.
            const std::size_t entry = FRowTable + 8 * static_cast<std::size_t>(column.OutputIndex);
            if (showDisplay) {
                FBuffer->PatchInt32(entry + 4,
                                    static_cast<std::int32_t>(FBuffer->Position() - FRowTable));
                FBuffer->WriteString(Display);
            }
            FBuffer->PatchInt32(entry, static_cast<std::int32_t>(FBuffer->Position() - FRowTable));
            Write();
        }
    }
    ++FColumnIndex;
}

void TDcCustomConnection::WriteStringValue(const AnsiString& Display, const AnsiString& Value) {
    PutValue(
        {dtString}, [&](const TRPFilterValue& F) { return AnsiCompareStr(F.Text, Value) == 0; },
        Display, Value, TRPBuffer::StringSize(Value), [&] { FBuffer->WriteString(Value); });
}

void TDcCustomConnection::WriteIntegerValue(const AnsiString& Display, std::int32_t Value) {
    // ValueSize is the number of bytes the writer adds: 4 for int32, 8 for int64 or double, 10 for
    // WriteExtended, 1 for a byte.
    PutValue(
        {dtInteger}, [&](const TRPFilterValue& F) { return F.Whole == Value; }, Display,
        IntToStr(Value), 4, [&] { FBuffer->WriteInt32(Value); });
}

void TDcCustomConnection::WriteInt64Value(const AnsiString& Display, std::int64_t Value) {
    PutValue(
        {dtInt64}, [&](const TRPFilterValue& F) { return F.Whole == Value; }, Display,
        IntToStr(Value), 8, [&] { FBuffer->WriteInt64(Value); });
}

void TDcCustomConnection::WriteBooleanValue(const AnsiString& Display, bool Value) {
    PutValue(
        {dtBoolean}, [&](const TRPFilterValue& F) { return (F.Whole != 0) == Value; }, Display,
        Value ? "True" : "False", 1, [&] { FBuffer->WriteByte(Value ? 1 : 0); });
}

void TDcCustomConnection::WriteFloatValue(const AnsiString& Display, double Value) {
    PutValue(
        {dtFloat}, [&](const TRPFilterValue& F) { return F.Real == Value; }, Display,
        FloatToStr(Value), 10, [&] { FBuffer->WriteExtended(Value); });
}

void TDcCustomConnection::WriteCurrencyValue(const AnsiString& Display, const Currency& Value) {
    PutValue(
        {dtCurrency}, [&](const TRPFilterValue& F) { return F.Whole == Value.Val; }, Display,
        CurrToStr(Value), 8, [&] { FBuffer->WriteInt64(Value.Val); });
}

void TDcCustomConnection::WriteBCDValue(const AnsiString& Display, const Currency& Value) {
    PutValue(
        {dtBCD}, [&](const TRPFilterValue& F) { return F.Whole == Value.Val; }, Display,
        CurrToStr(Value), 8, [&] { FBuffer->WriteInt64(Value.Val); });
}

void TDcCustomConnection::WriteDateTimeValue(const AnsiString& Display, TDateTime Value) {
    // Date, time and date-time columns all send the day count as a double, and a filter matches
    // only an exactly equal value.
    const double days = static_cast<double>(Value);
    PutValue(
        {dtDate, dtTime, dtDateTime}, [&](const TRPFilterValue& F) { return F.Real == days; },
        Display, DateTimeToStr(Value), 8, [&] { FBuffer->WriteDouble(days); });
}

void TDcCustomConnection::WriteBlobValue(const AnsiString& Bytes) {
    // Sized 4 bytes beyond the data, and never compared with a filter.
    PutValue({dtBlob, dtMemo, dtGraphic}, nullptr, "", "", 4 + Bytes.size(),
             [&] { FBuffer->WriteBlob(Bytes); });
}

void TDcCustomConnection::WriteNullValue() {
    TDataConnectFieldDef& column = NextColumn();
    // A null fails any column holding a filter value, even a hidden one.
    if (FLocalFilter && column.FilterValue) {
        FFilterMatch = false;
    } else if (column.Included && FFilterMatch && FRowTable != 0) {
        // -1 in the value offset marks a null; the display offset stays 0.
        FBuffer->PatchInt32(FRowTable + 8 * static_cast<std::size_t>(column.OutputIndex), -1);
    }
    ++FColumnIndex;
}

// --- Handshake --------------------------------------------------------------

void TDcCustomConnection::WriteHandshake() {
    // Reply: name, run-time flag byte, then the main window handle, identity, ProtocolVersion and
    // RuntimeVisibility as int32.
    FBuffer->Rewind();
    FBuffer->WriteString(ListenName());
    FBuffer->WriteByte(FRunTime ? 1 : 0);
    FBuffer->WriteInt32(DataConnectManager().MainWindowHandle());
    FBuffer->WriteInt32(FIdentity);
    FBuffer->WriteInt32(ProtocolVersion);
    FBuffer->WriteInt32(static_cast<std::int32_t>(FRuntimeVisibility));
    FBuffer->WriteHeader();
}

namespace {

const TTypeInfo& RuntimeVisibilityType() {
    static const TTypeInfo Info =
        MakeEnumType("TRuntimeVisibility", {"rtNone", "rtDeveloper", "rtEndUser"});
    return Info;
}

const TPublished<TDkComponent, TComponent> DkComponentClass("TDkComponent", [](auto& C) {
    // Version is published but never written to a form.
    C.Property("Version", &TDkComponent::Version, &TDkComponent::SetVersion).Stored(false);
});

// RuntimeVisibility is always stored, so that loading a form starts the
// listener. Forms of older versions stored "Visible" instead.
const TPublished<TDcCustomConnection, TDkComponent> CustomConnectionClass(
    "TDcCustomConnection",
    [](auto& C) {
        C.Property("LocalFilter", &TDcCustomConnection::LocalFilter,
                   &TDcCustomConnection::SetLocalFilter)
            .Stored([](const TDcCustomConnection& Self) {
                // Stored only when it differs from the class default, which a descendant may
                // change through LocalFilterDefault.
                return Self.LocalFilter() != Self.LocalFilterDefault();
            });
        C.Property("RuntimeVisibility", &TDcCustomConnection::RuntimeVisibility,
                   &TDcCustomConnection::SetRuntimeVisibility, RuntimeVisibilityType());
        C.Property("FieldAliasList", &TDcCustomConnection::FieldAliasList, nullptr);
        C.DefineProperties([](TDcCustomConnection& Self, TFiler* Filer) {
            // The old Visible value has a reader only and passes through ReadVisible.
            Filer->DefineProperty(
                "Visible", [&Self](TReader* Reader) { Self.ReadVisible(Reader->ReadBoolean()); },
                nullptr, false);
        });
    },
    true);

} // namespace

} // namespace reportconn
