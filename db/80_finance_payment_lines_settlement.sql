-- The lines and the supplier credit of a payment of several payables are kept
-- under its settlement code, the key every one of its titles carries as
-- coddebitobaixa, where the supplier cheque report reads them. Those written
-- before went under whichever of the titles was the list's current row: they
-- are moved to the code of the settlement that paid that title. A title paid
-- alone carries its own key and is not touched. Lines are left where they are
-- when the title or the settlement's own title is open again (a payment
-- reversed): there they may belong to a payment being built now, and moved
-- they would count again in it. Run again, it finds nothing.
update pagtitulo
join contaspagar titulo on titulo.coddebito = pagtitulo.coddebito
join contaspagar baixa on baixa.coddebito = titulo.coddebitobaixa
set pagtitulo.coddebito = titulo.coddebitobaixa
where titulo.dtpagamento is not null
  and baixa.dtpagamento is not null
  and titulo.coddebitobaixa <> titulo.coddebito;

update pagtitulocred
join contaspagar titulo on titulo.coddebito = pagtitulocred.coddebito
join contaspagar baixa on baixa.coddebito = titulo.coddebitobaixa
set pagtitulocred.coddebito = titulo.coddebitobaixa
where titulo.dtpagamento is not null
  and baixa.dtpagamento is not null
  and titulo.coddebitobaixa <> titulo.coddebito;
