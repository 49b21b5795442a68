OTHER
FUZZ
echo $(x);rm > "C:\A B.TXT"
