#pragma once

#include "app/tfrmmodelo.h"
#include "platform/dialogs.h"

class QAction;
class QMenu;
class QPushButton;

// The production orders' generator: the loading lots without an order, from
// which one is generated, and the orders generated and not yet started.
class TfrmGeradorOS : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmGeradorOS(QWidget *owner = nullptr);

    platform::DBGrid *DBGrid1 = nullptr; // "Pedidos Sem "OS""
    platform::DBGrid *DBGrid2 = nullptr; // "OS's Geradas"
    QMenu *PopupMenu1 = nullptr;
    QAction *GerarOS1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *ImprimirOS1 = nullptr;
    QPushButton *btnSair = nullptr;
    platform::Query *qryLotes = nullptr;
    platform::Query *qryOS = nullptr;

    void GerarOS1Click();
    void DBGrid1DblClick();
    void DBGrid2DblClick();
    void ImprimirOS1Click();
    void btnSairClick();

private:
    void readLists();
    void warn(const QString &text, platform::Icon icon = platform::Icon::Warning);
};
