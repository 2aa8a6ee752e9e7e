#pragma once

#include <QObject>

class TVelmorMainForm;

// The page-by-page editor of templates and assessments and the commands that open it.
class VelmorEditor : public QObject
{
    Q_OBJECT
public:
    explicit VelmorEditor(TVelmorMainForm *form);

private:
    TVelmorMainForm *form;
};
