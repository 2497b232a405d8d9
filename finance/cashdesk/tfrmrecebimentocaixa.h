#pragma once

#include "app/tfrmmodelo.h"

#include <QList>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class RadioGroup;

namespace platform {
class DBGrid;
class Query;
} // namespace platform

// Receipt of billed titles still open: the list by customer, document,
// order, history or bank number, and the full receipt of the highlighted
// title into the user's cash account.
class TfrmRecebimentoCaixa : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmRecebimentoCaixa(QWidget *owner = nullptr);

    QPushButton *btnBaixar = nullptr;
    QPushButton *btnSair = nullptr;
    QLineEdit *Edit2 = nullptr; // the account receipts go into (hidden)
    QLabel *Label1 = nullptr;
    QLineEdit *edt = nullptr;
    RadioGroup *RadioGroup1 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *QuitarTotal1 = nullptr;
    QAction *QuitarParcial1 = nullptr;
    QLabel *lblCliente = nullptr;
    QLabel *lblHistorico = nullptr;
    QLabel *lblValor = nullptr;
    QLabel *lblAtraso = nullptr;
    QLabel *lblVencimento = nullptr;

    platform::Query *qryReceber = nullptr;
    platform::Query *qryParametros = nullptr;

    void btnBaixarClick();
    void btnSairClick();
    void QuitarParcial1Click();
    void RadioGroup1Click();
    void edtChange();
    // F10: the titles of the orders typed.
    void SelecionarPedidos();

protected:
    void FormKeyDown(QKeyEvent *event) override;

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void select(const QString &condition, const QList<std::pair<QString, QVariant>> &binds);
};
