#pragma once

#include "ClientFolders.h"
#include "NeroltStartupCode.h"
#include "NeroltTypeCode.h"

// For the client's tests, which link the client: the folders of PrepareClientFolders below
// root, the shared state reset, and ClientFolder and UserDataFolder set as the start-up sets
// them. Returns the client folder, or an empty text when the folders could not be made.
inline QString StartClientTest(const QString &root)
{
    const QString client = PrepareClientFolders(root);
    if (client.isEmpty())
        return client;
    ResetClientState();
    nt().ClientFolder = ClientFolderPath();
    nt().UserDataFolder = UserDataFolderPath(nt().ClientFolder);
    return client;
}
