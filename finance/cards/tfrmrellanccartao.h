#pragma once

#include "app/tfrmmodelo.h"
#include "finance/cards/cardhandoffs.h"
#include "platform/data/rowasread.h"
#include "platform/windowregistry.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;

namespace platform {
class DateEdit;
}

// The open titles of one card in a period: their due dates are moved here,
// and a title the card company paid is settled.
class TfrmRelLancCartao : public TfrmModelo, public platform::Takes<CardOfSummary>
{
    Q_OBJECT

public:
    explicit TfrmRelLancCartao(QWidget *owner = nullptr);
    void prepare(const CardOfSummary &card) override;

    QPushButton *btnSair = nullptr;
    QPushButton *btnPesquisa = nullptr;
    QLabel *lblCartao = nullptr;
    QLabel *lblTotalBruto = nullptr;
    QLabel *lblTaxa = nullptr;
    QLabel *lblTotalLiquido = nullptr;
    platform::DateEdit *edtPeriodo1 = nullptr;
    platform::DateEdit *edtPeriodo2 = nullptr;
    platform::DBGrid *DBGrid2 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *QuitarLancamento1 = nullptr;
    QGroupBox *pnlVencimento = nullptr;
    platform::DateEdit *edtVencimento = nullptr;
    QPushButton *Button1 = nullptr;
    platform::Query *qryCartoesDetalhes = nullptr;

    void btnPesquisaClick();
    void btnSairClick();
    void DBGrid2DblClick();
    void Button1Click();
    void QuitarLancamento1Click();

private:
    void createControls();
    void layOut();
    void connectHandlers();

    QVariant m_codmoeda;
    qint64 m_dueOf = 0; // the title whose due date the panel shows
    platform::sql::RowAsRead m_dueShown; // that title as the list showed it
};
