#pragma once

#include "PageLook.h"

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The frame every editor page shares: the top panel with the mode, the page title and the
// workstation name, the page's own body, and the bottom panel with Pomoc, Wstecz, Dalej, Ok and
// Anuluj. The controller fills in the texts and connects the buttons; the layout pass places
// everything through LayoutFrame.
class EditorPageFrame : public QWidget
{
    Q_OBJECT
public:
    // page is the page's index, 1 to 7; it names the controls ("Editor", "Description", ...).
    // Page 1 has no previous button, page 7 no next button; page 5 says "Poprzedni" and
    // "Następny" instead of "Wstecz" and "Dalej".
    explicit EditorPageFrame(int page, QWidget *parent = nullptr);

    int PageIndex() const { return m_page; }
    // Puts the page's own controls between the two panels.
    void setBody(QWidget *body);
    QWidget *body() const { return bodyWidget; }

    // Places the panels and what stands in them for the frame's size and the editor mode;
    // changes nothing when everything is in place.
    void LayoutFrame(qint32 mode);
    // Shows why the name is refused on a line below the name, or hides the line when the
    // reason is empty. Where the page title beside it would run into the line, the title
    // gives way while the line shows.
    void ShowNameRefusal(const QString &reason);

    QWidget *TopPanel;
    QWidget *BottomPanel;
    QLabel *NameLabel;     // the mode
    QLabel *BodyLabel;     // the page title
    QLabel *StandardLabel; // "Nazwa stanowiska"
    QLineEdit *StandardEdit;
    QLabel *NameRefusalLabel;
    QPushButton *HelpButton;
    QPushButton *PreviousButton = nullptr;
    QPushButton *NextButton = nullptr;
    QPushButton *OkButton;
    QPushButton *CancelButton;

private:
    void placeNameRefusal();

    int m_page;
    QWidget *bodyWidget = nullptr;
    PageLook::NamedGeometry m_geometry;
};
