#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

// The frame every editor page shares: the top panel with the mode, the page title and the
// workstation name, the page's own body, and the bottom panel with Pomoc, Wstecz, Dalej, Ok and
// Anuluj. The controller fills in the texts and connects the buttons.
class EditorPageFrame : public QWidget
{
    Q_OBJECT
public:
    // prefix names the controls as the page's controls are named ("Editor", "Description", ...);
    // table pages say "Poprzedni"/"Następny" instead of "Wstecz"/"Dalej".
    EditorPageFrame(const QString &prefix, bool hasPrevious, bool hasNext, bool tableCaptions,
                    QWidget *parent = nullptr);

    // Puts the page's own controls between the two panels.
    void setBody(QWidget *body);
    QWidget *body() const { return bodyWidget; }
    // Room in the top panel below the name for a page's further fields (the dates of page 1).
    QVBoxLayout *topExtra() const { return extraLayout; }

    QLabel *NameLabel;     // the mode
    QLabel *BodyLabel;     // the page title
    QLabel *StandardLabel; // "Nazwa stanowiska"
    QLineEdit *StandardEdit;
    QPushButton *HelpButton;
    QPushButton *PreviousButton = nullptr;
    QPushButton *NextButton = nullptr;
    QPushButton *OkButton;
    QPushButton *CancelButton;

private:
    QVBoxLayout *pageLayout;
    QVBoxLayout *extraLayout;
    QWidget *bodyWidget = nullptr;
};
