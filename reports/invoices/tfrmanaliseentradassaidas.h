#pragma once

#include "app/reportwindow.h"

class QTabWidget;

namespace platform {
class RadioGroup;
}

// The outgoing and incoming invoices of a period side by side, each with its
// summary by CFOP and a detailed listing of every invoice with its items.
// It changes nothing: an invoice with no CFOP is read as 5102 and one with
// no series as 'D'.
class TfrmAnaliseEntradasSaidas : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmAnaliseEntradasSaidas(QWidget *owner = nullptr);

    DateEdit *d1 = nullptr;
    DateEdit *d2 = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimirSaidas = nullptr;
    QPushButton *btnImprimirEntradas = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    platform::RadioGroup *rgFiltro = nullptr;
    platform::DBGrid *grdSaidas = nullptr;
    platform::DBGrid *grdEntradas = nullptr;
    platform::Query *qrySaidas = nullptr;
    platform::Query *qryCfopSaidas = nullptr;
    platform::Query *qryEntradas = nullptr;
    platform::Query *qryCfopEntradas = nullptr;
    platform::Query *qryItens = nullptr;

    void btnPesquisarClick();
    void btnImprimirSaidasClick();
    void btnImprimirEntradasClick();
    void rgFiltroClick();

private:
    struct Side;
    void print(const Side &side);
    QVariantMap period() const;
    QString m_filterText;
};
