-- The cash desk's reversal finds the credits an order used.
create index if not exists ix_credcli_numpeddest on credcli (NumPedDest);
