#pragma once

#include "app/tfrmmodelo.h"

class QPushButton;

namespace platform {
class DBGrid;
class Query;
} // namespace platform

// The incoming invoices, newest number first, from which the entry note of
// goods coming back from a "nota a negociar" is completed and printed.
class TfrmRetornoNotaNegociar : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmRetornoNotaNegociar(QWidget *owner = nullptr);

    platform::Query *qryNotas = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QPushButton *btnSair = nullptr;

    // Double click or Enter on a row.
    void DBGrid1DblClick();
    void btnSairClick();

protected:
    bool previewKey(QWidget *receiver, QKeyEvent *event) override;
};
