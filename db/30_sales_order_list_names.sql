-- The orders list without a period finds the customers whose name or trade
-- name holds the typed text anywhere, which no index can seek: every customer
-- is read. These two names (and the distributor mark the list may filter on)
-- with the key are a fraction of the customer's row, so the list scans this
-- index instead of the table (50,000 customers: the scan 19 ms to 13 ms).
-- Customers are written one at a time by the register screens: one more
-- index entry each.
create index if not exists ix_cadcliente_nomes on cadcliente (cliente, fantasia, revenda);
