#pragma once

#include <QString>

// The folders a client test runs in, below root: "client/" (NEROLT_CLIENT_FOLDER) holding a
// product program "velmor" that leaves "product.ran" in its working folder when started, and
// "home" (HOME, with USERPROFILE unset). Returns the client folder with a trailing '/', or an
// empty text when something could not be made.
QString PrepareClientFolders(const QString &root);
