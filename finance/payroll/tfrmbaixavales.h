#pragma once

#include "app/tfrmmodelo.h"
#include "platform/data/rowasread.h"
#include "platform/dialogs.h"

class QAction;
class QLabel;
class QPushButton;
class QTabWidget;

// Settlement of employee vouchers: the employee pays a voucher back, the
// voucher is closed and the money coming back is booked as a received title
// on the voucher account, in one transaction.
class TfrmBaixaVales : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmBaixaVales(QWidget *owner = nullptr);

    QPushButton *btnQuitar = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tsDetalhes = nullptr;
    QWidget *tsListagem = nullptr;
    QLabel *lblCodVale = nullptr;
    QLabel *lblCodFunc = nullptr;
    QLabel *lblFuncionario = nullptr;
    QLabel *lblDtVale = nullptr;
    QLabel *lblDtVenc = nullptr;
    QLabel *lblValor = nullptr;
    QLabel *lblHistorico = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QAction *Quitar1 = nullptr;

    platform::Query *qryVales = nullptr;
    platform::Query *tblVale = nullptr;
    platform::Query *tblFuncionario = nullptr;
    platform::Query *qryParametros = nullptr;

    void btnQuitarClick();
    void btnSairClick();
    void PageControl1Change();
    void DBGrid1DblClick();

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void openTables();
    void followList();
    // Closes the voucher and books the repayment; false when another
    // workstation settled it first.
    // Only over the voucher as the list showed it (platform::sql::RowChanged).
    bool settle(const platform::sql::RowAsRead &shown, qint64 cashBox);
    bool settleOnce(platform::sql::RowAsRead shown, const QVariant &moeda, const QVariant &account,
                    qint64 cashBox);
    void tell(const QString &text, const platform::Title &title);
};
