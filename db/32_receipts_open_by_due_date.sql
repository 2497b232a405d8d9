-- The cash desk's receipts list as it opens: every open title, in due date
-- order, read a page at a time. Led by the settlement date and ordered by the
-- due date (and the key the engine keeps at the end of every index), this
-- index gives the open titles already in the list's order, so a page stops
-- after its rows instead of sorting every open title (tens of thousands in a
-- shop after a few years), and the next page starts right after the last
-- title shown. On writes: one more entry per title, changed when a title is
-- settled or its due date changes.
alter table contasreceber
    add index if not exists ix_contasreceber_abertos_vencimento (dtquitacao, dtvencimento);
