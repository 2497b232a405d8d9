-- The cash movement, the simple cash and the items moved by invoices list a
-- year of invoices, payments or invoice lines (a hundred thousand rows and
-- more) a page at a time, and the two cash statements count and sum the same
-- rows apart. Read by date alone, the first page sorted the whole year first
-- (the lists run by date, then number), and each sum looked every invoice or
-- payment up in its table.
--
-- ix_nfsaidas_emissao_lista: the invoices in the lists' order (date, number,
-- transaction), with every column the lists and their sums test or show.
-- ix_contaspagar_tipo_pagamento: the simple cash's payments of one type by
-- date, in its list's order, with what its sum reads.
-- ix_nfsaidasitens_movimento: the outgoing invoice lines in the items'
-- movement's order (date, number, product, line), with their invoice.
alter table nfsaidas
    add index if not exists ix_nfsaidas_emissao_lista
        (dtemissao, numnota, numtranssaida, dtcancel, EntSai, cfop, codcli, vlnota);
alter table contaspagar
    add index if not exists ix_contaspagar_tipo_pagamento
        (tipo, dtpagamento, coddebito, codfornec, codfunc, vlpago);
alter table nfsaidasitens
    add index if not exists ix_nfsaidasitens_movimento
        (dtsaida, numnota, codprod, numsaidas, numtranssaida);
