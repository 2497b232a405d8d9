-- The cost sheet of a product: the purchase invoice's expenses and credits,
-- the percentages charged on the sale and the amounts they give, all per unit
-- of the product (percentages as percent numbers, 12 meaning 12 %).
-- PCustoCont is the cost without the reference price's excess over the
-- purchase price.
alter table cadprod add column if not exists gerencial double;
alter table cadprod add column if not exists per_icms_antec double;
alter table cadprod add column if not exists vl_icms_antec double;
alter table cadprod add column if not exists percfrete double;
alter table cadprod add column if not exists percsubstituicao double;
alter table cadprod add column if not exists vlsubstituicao double;
alter table cadprod add column if not exists vlBaseST double;
alter table cadprod add column if not exists perccredcofins double;
alter table cadprod add column if not exists vlcredcofins double;
alter table cadprod add column if not exists PerCustoProducao double;
alter table cadprod add column if not exists VLCustoProducao double;
alter table cadprod add column if not exists vlirpj double;
alter table cadprod add column if not exists vlcsll double;
alter table cadprod add column if not exists vlcofins double;
alter table cadprod add column if not exists VlComissExt double;
alter table cadprod add column if not exists percdifconcorrente double;
alter table cadprod add column if not exists percdebipi double;
alter table cadprod add column if not exists vldebipi double;
alter table cadprod add column if not exists PCustoCont double;
