#pragma once

#include "ModalWindows.h"
#include "NeroltMessageCode.h"
#include "NeroltUpdateCode.h"
#include "NeroltWarningCode.h"

#include <QPlainTextEdit>
#include <QString>
#include <QtTest>

// For the client's tests: clicks "Zainstaluj" in the update window, closes the notice and
// returns the text of the warning that followed, if any.
inline QString InstallFromUpdateWindow(TNeroltUpdateForm &window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return QStringLiteral("not shown");
    QString warning;
    onNextModal(
        [&warning, &window](QWidget *modal) {
            QVERIFY(qobject_cast<TNeroltMessageForm *>(modal));
            modal->close();
            onNextModal(
                [&warning](QWidget *next) {
                    if (auto *box = qobject_cast<TNeroltWarningForm *>(next)) {
                        warning = box->NeroltWarningHelpLabel->toPlainText();
                        box->close();
                    }
                },
                modal);
        },
        &window);
    window.NeroltUpdateInstallImageClick();
    return warning;
}
