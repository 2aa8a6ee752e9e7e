/*
 * Loads and saves the workbench's settings between the shared state and a settings store. A table
 * ties each setting name to a bool or integer member of VelmorControl, and name lists give the
 * reading groups and the writing order. LoadSettings reads each group's switch and reads the group
 * only when that switch was stored and is on, writing the current value for any missing one.
 * SaveSettings writes a version string, then every setting in a fixed order. The store is the
 * Windows registry or an INI file unless setSettingsStoreFactory installs another.
 */
#include "VelmorSettings.h"

#include "VelmorControlCode.h"

#include <QSettings>

#include <algorithm>

namespace
{

class RegistrySettings : public SettingsStore
{
public:
    bool open() override
    {
#ifdef Q_OS_WIN
        settings = std::make_unique<QSettings>(
            QStringLiteral("HKEY_CURRENT_USER\\SOFTWARE\\Tembrik\\Velmor"),
            QSettings::NativeFormat);
#else
        settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                               QStringLiteral("Tembrik"), QStringLiteral("Velmor"));
#endif
        // Opening fails, and with it loading or saving, when the store reports an error or cannot
        // be written.
        return settings->status() == QSettings::NoError && settings->isWritable();
    }

    Read readInt(const QString &name, qint32 &value) override
    {
        const QVariant v = settings->value(name);
        if (!v.isValid())
            return Read::Missing;
        bool ok = false;
        qint64 n = 0;
        if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
            // The INI format keeps every value as text; only a whole decimal number is an integer.
            n = v.toString().trimmed().toLongLong(&ok);
        } else if (v.canConvert<qint64>()) {
            n = v.toLongLong(&ok);
        }
        // Values from -2147483648 to 4294967295 are accepted, covering both a signed 32-bit value
        // and a DWORD; anything else, or text that is not a whole number, is WrongType.
        if (!ok || n < INT32_MIN || n > UINT32_MAX)
            return Read::WrongType;
        // Values above INT32_MAX wrap around, so 4294967295 becomes -1.
        value = static_cast<qint32>(static_cast<quint32>(n)); // a DWORD read as Int32
        return Read::Ok;
    }

    bool writeInt(const QString &name, qint32 value) override
    {
        // setValue gives no result; a failure shows only in the status that flush checks after
        // sync.
        settings->setValue(name, value);
        return true;
    }

    bool writeString(const QString &name, const QString &value) override
    {
        settings->setValue(name, value);
        return true;
    }

    bool flush() override
    {
        settings->sync();
        return settings->status() == QSettings::NoError;
    }

private:
    std::unique_ptr<QSettings> settings;
};

std::function<std::unique_ptr<SettingsStore>()> &factory()
{
    // Empty until setSettingsStoreFactory sets it, so openSettingsStore falls back to
    // RegistrySettings.
    static std::function<std::unique_ptr<SettingsStore>()> f;
    return f;
}

// One setting: its registry name and where it lives in the shared state.
struct Setting {
    const char *name;
    bool VelmorControl::*flag = nullptr;
    qint32 VelmorControl::*number = nullptr;

    // A flag is stored as 1 or 0; when read, any non-zero value sets it true.
    qint32 get(const VelmorControl &s) const { return flag ? (s.*flag ? 1 : 0) : s.*number; }
    void set(VelmorControl &s, qint32 v) const
    {
        if (flag)
            s.*flag = v != 0;
        else
            s.*number = v;
    }
};

constexpr Setting B(const char *n, bool VelmorControl::*f)
{
    return {n, f, nullptr};
}
constexpr Setting I(const char *n, qint32 VelmorControl::*i)
{
    return {n, nullptr, i};
}

// Every setting once; the groups and the writing order below name them.
const Setting AllSettings[] = {
    B("ProgramStateRemember", &VelmorControl::ProgramStateRemember),
    B("ProjectOpenExists", &VelmorControl::ProjectOpenExists),
    I("ProjectOpenNumber", &VelmorControl::ProjectOpenNumber),
    I("ProjectTreeSelected", &VelmorControl::ProjectTreeSelected),
    B("AutoSaveState", &VelmorControl::AutoSaveState),
    I("AutoSaveDelay", &VelmorControl::AutoSaveDelay),
    I("MainWindowState", &VelmorControl::MainWindowState),
    I("MainWindowLeft", &VelmorControl::MainWindowLeft),
    I("MainWindowTop", &VelmorControl::MainWindowTop),
    I("MainWindowWidth", &VelmorControl::MainWindowWidth),
    I("MainWindowHeight", &VelmorControl::MainWindowHeight),
    I("ProjectEstimateDivider", &VelmorControl::ProjectEstimateDivider),
    B("PrintHalvek", &VelmorControl::PrintHalvek),
    B("PrintStateRemember", &VelmorControl::PrintStateRemember),
    B("PrintPhase1", &VelmorControl::PrintPhase1),
    B("PrintPhase1A", &VelmorControl::PrintPhase1A),
    B("PrintPhase2", &VelmorControl::PrintPhase2),
    B("PrintPhase3", &VelmorControl::PrintPhase3),
    B("PrintPhase4", &VelmorControl::PrintPhase4),
    B("PrintPhase5", &VelmorControl::PrintPhase5),
    B("PrintPhase6", &VelmorControl::PrintPhase6),
    B("StandardPhase1A", &VelmorControl::StandardPhase1A),
    B("StandardPhase2", &VelmorControl::StandardPhase2),
    B("StandardPhase3", &VelmorControl::StandardPhase3),
};

// Linear search by name; every name in the group and order lists must appear in AllSettings,
// because there is no failure path.
const Setting &setting(const char *name)
{
    for (const Setting &s : AllSettings)
        if (qstrcmp(s.name, name) == 0)
            return s;
    Q_UNREACHABLE();
}

// The program-state group, in reading order.
const char *const ProgramStateGroup[] = {
    "ProjectOpenExists", "ProjectOpenNumber", "ProjectTreeSelected",    "AutoSaveState",
    "AutoSaveDelay",     "MainWindowState",   "MainWindowLeft",         "MainWindowTop",
    "MainWindowWidth",   "MainWindowHeight",  "ProjectEstimateDivider", "PrintHalvek",
};

// The print group, in reading order.
const char *const PrintGroup[] = {
    "PrintPhase1", "PrintPhase1A", "PrintPhase2",     "PrintPhase3",    "PrintPhase4",
    "PrintPhase5", "PrintPhase6",  "StandardPhase1A", "StandardPhase2", "StandardPhase3",
};

// Everything written at exit after "Version", in writing order: these, then the print group.
const char *const SaveOrderHead[] = {
    "ProgramStateRemember", "AutoSaveState",     "AutoSaveDelay",       "MainWindowState",
    "ProjectOpenExists",    "ProjectOpenNumber", "ProjectTreeSelected", "MainWindowLeft",
    "MainWindowTop",        "MainWindowWidth",   "MainWindowHeight",    "ProjectEstimateDivider",
    "PrintStateRemember",   "PrintHalvek",
};

// Reads one value, or writes its current value when missing; false on a registry error.
// stored tells whether a stored value was read.
bool take(SettingsStore &store, const Setting &s, bool *stored = nullptr)
{
    qint32 v = 0;
    const SettingsStore::Read result = store.readInt(QLatin1String(s.name), v);
    if (stored)
        *stored = result == SettingsStore::Read::Ok;
    switch (result) {
    case SettingsStore::Read::Ok:
        s.set(vc(), v);
        return true;
    case SettingsStore::Read::Missing:
        // The value now in the shared state is written, so the store holds it from then on.
        return store.writeInt(QLatin1String(s.name), s.get(vc()));
    case SettingsStore::Read::WrongType:
        // A value of the wrong type fails the whole load and is not replaced.
        return false;
    }
    return false;
}

template <size_t N> bool takeGroup(SettingsStore &store, const char *const (&group)[N])
{
    // Stops at the first failing setting; the settings read before it keep their new values in the
    // shared state.
    for (const char *name : group)
        if (!take(store, setting(name)))
            return false;
    return true;
}

} // namespace

std::unique_ptr<SettingsStore> openSettingsStore()
{
    if (factory())
        return factory()();
    return std::make_unique<RegistrySettings>();
}

void setSettingsStoreFactory(std::function<std::unique_ptr<SettingsStore>()> f)
{
    factory() = std::move(f);
}

bool LoadSettings(SettingsStore &store)
{
    if (!store.open())
        return false;
    // A group is read only when its switch was stored and is on; a missing switch is written
    // with its default and leaves its group alone.
    bool stored = false;
    // stored is false for a missing switch that was just written with its default, so even a
    // default of true does not read the group on that run.
    if (!take(store, setting("ProgramStateRemember"), &stored))
        return false;
    if (stored && vc().ProgramStateRemember && !takeGroup(store, ProgramStateGroup))
        return false;
    if (!take(store, setting("PrintStateRemember"), &stored))
        return false;
    if (stored && vc().PrintStateRemember && !takeGroup(store, PrintGroup))
        return false;
    // Flushing sends the values written for missing settings to the store; a failed flush fails
    // the load.
    return store.flush();
}

bool SaveSettings(SettingsStore &store)
{
    // Opening and writing Version must both succeed before any setting is written.
    if (!store.open() || !store.writeString(QStringLiteral("Version"), QStringLiteral("1.0")))
        return false;
    auto write = [&store](const char *name) {
        const Setting &s = setting(name);
        return store.writeInt(QLatin1String(s.name), s.get(vc()));
    };
    // The writing order differs from AllSettings and from the reading groups; both loops stop at
    // the first failed write and return before flushing.
    for (const char *name : SaveOrderHead)
        if (!write(name))
            return false;
    for (const char *name : PrintGroup)
        if (!write(name))
            return false;
    return store.flush();
}

int AutoSaveIntervalMs(qint32 delaySeconds)
{
    // The delay is held between 15 and 900 seconds: 300 gives 300000 ms, 5 gives 15000 and 3600
    // gives 900000.
    return std::clamp(delaySeconds, 15, 900) * 1000;
}
