#pragma once

// The longest a test waits for what happens soon on any machine: a program started, a file it
// writes, a server's first answer. A wait ends as soon as the thing happened, so this only
// counts on a very busy machine (two cores with a build beside them), where it must still pass.
inline constexpr int SoonMs = 60000;
