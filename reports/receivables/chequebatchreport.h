#pragma once

#include "app/reportwindow.h"

// The received cheques now in custody or now deposited, by the batch they
// went in: the custody report and the deposit report are one window over two
// descriptions.
class ChequeBatchReport : public ReportWindow
{
    Q_OBJECT

public:
    // What differs between the custody and the deposit report.
    struct Kind
    {
        QString caption;      // the window's title
        QString printTitle;   // the listing's title
        const char *list;     // the cheques; %1 takes the bank condition
        const char *totals;   // their count and sum; the same %1
        const char *bankCondition;
        QString dateField;    // the batch date in the rows
        QString bankField;    // the batch bank in the rows
        QString dateCaption;  // grid caption of the batch date
        QString bankCaption;  // grid caption of the batch bank
        QString codeLine;     // "Cód. Custódia: "
        QString dateLine;     // "Dt.Custódia: "
        QString state;        // the cheques' StatusCH
    };

    ChequeBatchReport(const Kind &kind, QWidget *owner);

    DateEdit *dt1 = nullptr;
    DateEdit *dt2 = nullptr;
    Filter banco;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblQtde = nullptr;
    QLabel *lblTotal = nullptr;
    platform::Query *qryLista = nullptr;
    platform::Query *qryTotal = nullptr;
    platform::Query *qryImpressao = nullptr;

    void btnPesquisarClick();
    void btnImprimirClick();

private:
    // The statement's text and values of the search as the header stands.
    QString withBank(const char *sql) const;
    QVariantMap values() const;

    Kind m_kind;
};
