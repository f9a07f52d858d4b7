\! id
system id
SELECT 1 INTO OUTFILE "/tmp/x";
DELIMITER ;;
