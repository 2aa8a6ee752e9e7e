#pragma once

#include <QString>

#include <functional>
#include <memory>

// The settings store ("registry"): on Windows the key SOFTWARE\Tembrik\Velmor under
// HKEY_CURRENT_USER, elsewhere the INI file Tembrik/Velmor.ini in the user's configuration
// folder. Booleans and integers are stored as integers, "Version" as text.
class SettingsStore
{
public:
    enum class Read { Ok, Missing, WrongType };

    virtual ~SettingsStore() = default;
    // Opens the key, creating it when missing.
    virtual bool open() = 0;
    virtual Read readInt(const QString &name, qint32 &value) = 0;
    virtual bool writeInt(const QString &name, qint32 value) = 0;
    virtual bool writeString(const QString &name, const QString &value) = 0;
    // Makes the writes durable; false when they could not be stored.
    virtual bool flush() = 0;
};

// The store of this machine; tests replace it with setSettingsStoreFactory.
std::unique_ptr<SettingsStore> openSettingsStore();
void setSettingsStoreFactory(std::function<std::unique_ptr<SettingsStore>()> factory);

// Reads the settings into vc(): the program-state group only when ProgramStateRemember is on,
// the print group only when PrintStateRemember is on; a missing value of a group that is read
// is written with its default. Returns false at the first registry error; the values read
// before it stay, the others keep their defaults.
bool LoadSettings(SettingsStore &store);

// Writes all 25 values in their fixed order. Returns false at the first error.
bool SaveSettings(SettingsStore &store);

// The autosave period actually used, in milliseconds: the stored seconds kept to 15..900.
int AutoSaveIntervalMs(qint32 delaySeconds);
