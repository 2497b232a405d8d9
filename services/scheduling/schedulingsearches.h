#pragma once

#include "app/searchdialog.h"

class QButtonGroup;
class QGroupBox;

// The customer of an appointment, by name or trade name.
class TfrmProcuraCleinteServico : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcuraCleinteServico(QWidget *owner = nullptr);

    QGroupBox *rgFiltros = nullptr;
    QButtonGroup *filtros = nullptr;

    void search() override;
};

// The responsible employee of an appointment: every employee.
class TfrmProcFuncAg : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcFuncAg(QWidget *owner = nullptr);
};
