#pragma once

#include "app/tfrmmodelo.h"

class QPushButton;

// The own cheque leaves not yet used; one of them is written out to the
// company's own cash box in the dialog it opens.
class TfrmCredCHProprio : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmCredCHProprio(QWidget *owner = nullptr);

    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryLista = nullptr;

    void DBGrid1DblClick();
    void btnSairClick();
};
