/*
 * Reads and writes named string and integer values of the registry object it is given without
 * letting errors reach the caller: a read that cannot be done gives the caller's default, and a
 * write that cannot be done is dropped. Both reads go through one template, which checks that the
 * value exists, reads it, and otherwise returns the default, writing it back if asked. Errors of
 * an unreadable store are reported before falling back.
 */
#include "components/RegistryRoutines.h"

#include "platform/registry/RegistryStore.h"

namespace components {

namespace {

template <typename T, typename Read, typename Write>
T ReadWithDefault(TRegistry& reg, const AnsiString& name, const T& fallback, bool writeDefault,
                  Read read, Write write) {
    bool exists = false;
    try {
        exists = reg.ValueExists(name);
    } catch (const ERegistryStoreError& error) {
        // A store that cannot be read holds no value we could use; nor is a
        // default written over the user's other settings in it.
        registry_store::ReportUnreadableStore(error);
        return fallback;
    }
    if (exists) {
        try {
            return read(name);
        } catch (const ERegistryStoreError& error) {
            registry_store::ReportUnreadableStore(error);
            return fallback;
        } catch (...) {
            // Any other failure of the read also gives the default, but without a report.
            return fallback;
        }
    }
    // Reached only when the value is missing. For example, ReadRegistryInteger(Reg, "ColumnCount",
    // 0, true) on a key without that value writes 0 and returns 0.
    if (writeDefault) write(name, fallback);
    return fallback;
}

template <typename Write> void WriteSwallowingErrors(Write write) {
    try {
        write();
    } catch (const ERegistryStoreError& error) {
        registry_store::ReportUnreadableStore(error);
    } catch (...) {
        // A setting that cannot be stored is not worth stopping the caller for.
    }
}

} // namespace

AnsiString ReadRegistryString(TRegistry& Reg, const AnsiString& Name, const AnsiString& Default,
                              bool WriteDefault) {
    return ReadWithDefault(
        Reg, Name, Default, WriteDefault, [&](const AnsiString& n) { return Reg.ReadString(n); },
        [&](const AnsiString& n, const AnsiString& v) { Reg.WriteString(n, v); });
}

void WriteRegistryString(TRegistry& Reg, const AnsiString& Name, const AnsiString& Value) {
    // An unreadable store is reported; any other failure is ignored.
    WriteSwallowingErrors([&] { Reg.WriteString(Name, Value); });
}

int ReadRegistryInteger(TRegistry& Reg, const AnsiString& Name, int Default, bool WriteDefault) {
    return ReadWithDefault(
        Reg, Name, Default, WriteDefault, [&](const AnsiString& n) { return Reg.ReadInteger(n); },
        [&](const AnsiString& n, int v) { Reg.WriteInteger(n, v); });
}

void WriteRegistryInteger(TRegistry& Reg, const AnsiString& Name, int Value) {
    WriteSwallowingErrors([&] { Reg.WriteInteger(Name, Value); });
}

} // namespace components
