-- Holds the place of a change another branch brings with this number.
do 0;
