/*
 * Keeps the preparation sheet's bytes unchanged, loads and saves them through the folder file
 * routines, and shows their size in a sunken label. SetSheet refreshes the shared editor text
 * length and emits UpdateOkButtons unless the editor is loading. LoadSheet sets that loading flag
 * around its own SetSheet call and stores the length itself, so a load emits no update.
 */
#include "VelmorEditorHolders.h"

#include "FolderFiles.h"
#include "VelmorControlCode.h"

#include <QLabel>
#include <QVBoxLayout>

SheetHolder::SheetHolder(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(this);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    // Auto-fill makes the label paint its Window colour, which SetReadOnly changes.
    label->setAutoFillBackground(true);
    layout->addWidget(label);
    SetSheet({});
}

// Always returns true. It leaves the modified flag as it is.
bool SheetHolder::SetSheet(const QByteArray &bytes)
{
    rtf = bytes;
    label->setText(rtf.isEmpty() ? QString()
                                 : QStringLiteral("Standard.cha: %1 B").arg(rtf.size()));
    UpdateEditorToolButtons();
    return true;
}

bool SheetHolder::LoadSheet(const QString &folder)
{
    // While EditorLoading is set, the SetSheet call below skips the update and the signal.
    vc().EditorLoading = true;
    QByteArray bytes;
    // On failure the sheet is left empty.
    const bool ok = LoadPreparationSheet(folder, bytes);
    SetSheet(ok ? bytes : QByteArray());
    modified = false;
    vc().EditorLoading = false;
    vc().EditorTextLength = TextLength();
    return ok;
}

bool SheetHolder::SaveSheet(const QString &folder, QString *)
{
    // The modified flag is cleared only after the sheet is stored; the error text is not filled
    // in.
    if (!SavePreparationSheet(folder, rtf))
        return false;
    modified = false;
    return true;
}

void SheetHolder::UpdateEditorToolButtons()
{
    if (vc().EditorLoading)
        return;
    vc().EditorTextLength = TextLength();
    emit UpdateOkButtons();
}

// Only the colour changes: button face for read-only, the base colour otherwise.
void SheetHolder::SetReadOnly(bool readOnly)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, QPalette().color(readOnly ? QPalette::Button : QPalette::Base));
    label->setPalette(pal);
}
