-- What the receivables and cheque reports read a year of titles through.
--
-- The suppliers' titles paid with cheques are listed by supplier a page at a
-- time: each supplier's titles with the payment and the species, so that the
-- page's keys are found and sorted without reading the titles' rows.
alter table contaspagar
    add index if not exists ix_contaspagar_fornecedor_pago (codfornec, dtpagamento, moeda);
