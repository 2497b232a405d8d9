#pragma once

#include "app/searchdialog.h"

class QAction;

// The active drivers among the employees, for the carrier of an invoice in
// the NF-e generator: the pick hands the driver's code to the generator.
class TfrmMotorista : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmMotorista(QWidget *owner = nullptr);

    QAction *CadFuncionario1 = nullptr; // the grid's menu: the employee register
};
