#pragma once

#include <QtGlobal>

#include <functional>

// Runs step in a forked child whose files may not grow beyond limit bytes: a full disk without
// root. SIGXFSZ is ignored there, so a write beyond the limit fails as on a full disk. The child
// must touch no window. Returns step's result (0 to 99), or 100 + the signal that ended the
// child, or -1 when no child could be made.
int RunWithFileSizeLimit(qint64 limit, const std::function<int()> &step);
