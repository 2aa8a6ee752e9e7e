#pragma once

#include <functional>

class QWidget;

// Runs action on the next modal window that is not skip, as soon as one is open: for tests
// that answer the windows a command opens with exec().
void onNextModal(const std::function<void(QWidget *)> &action, QWidget *skip = nullptr);
