-- Ten years of a large branch's data, for the benchmark, or of N branches on one server (a
-- regional federation: scripts/bench --scale N). Applied to a database created from schema/,
-- after "SET @seed = <n>": the same seed and scale give the same rows. Every pseudo-random
-- choice is a hash of the seed, a salt and the row number, so the rows do not depend on
-- the order the server produces them in.
-- At scale 1:
--   1,500 people, 30 vehicles, 300,000 services (ten years back, three weeks ahead),
--   400,000 clock records, 60,000 shift rows, 400 articles with 120,000 stock movements,
--   600 checklist items, 30,000 qualifications, 2,000 events with 12,000 assignments, 5,000 donors with 60,000
--   donations, 5,000 visits with 60,000 appointment slots.
-- At scale N every one of these counts is N times as large, over the same ten years: N times
-- as many services, clock records, shifts, movements, donations and visits a day, shared
-- among N times as many people, vehicles, articles, donors and doctors, so that what falls to
-- one person, vehicle or article stays what it is at scale 1.
-- Counts that grow with the scale are written {n} (or {n-1}, one less): the program
-- (bench/bench_lists.cpp) replaces each with the literal n * scale before running the script,
-- since the sequence tables need a literal (seq_1_to_{n}); at scale 1 the script is the
-- original one. Numbered names and codes are as wide as at scale 1 or as the largest number
-- needs (GREATEST(4, LENGTH({1500}))), so that no number is cut.
-- Uses MariaDB's built-in sequence tables (seq_1_to_N).

SET @seed = COALESCE(@seed, 1);

INSERT INTO volontari(Nome, stato, TIPO, PATVLM, Area1, Mail, Utente, Codicefiscale, LivelloA1)
SELECT CONCAT(ELT(1 + CRC32(CONCAT(@seed, 'vc', seq)) % 12, 'Rossi', 'Bianchi', 'Verdi', 'Neri', 'Russo', 'Ferrari',
                  'Esposito', 'Romano', 'Colombo', 'Ricci', 'Marino', 'Greco'),
              ' ', ELT(1 + CRC32(CONCAT(@seed, 'vn', seq)) % 9, 'Anna', 'Marco', 'Luca', 'Giulia', 'Paolo', 'Sara', 'Elena',
                       'Matteo', 'Chiara'), ' ', LPAD(seq, GREATEST(4, LENGTH({1500})), '0')),
       ELT(1 + CRC32(CONCAT(@seed, 'vs', seq)) % 5, 'Attivo', 'Attivo', 'Attivo', 'Riserva', 'Dismesso '),
       'Volontario',
       ELT(1 + seq % 3, '45', '4', ''),
       IF(seq % 2 = 0, 'SI', ''),
       CONCAT('vol', seq, '@example.org'), '', CONCAT('RSSMRA80A01H', LPAD(seq, GREATEST(4, LENGTH({1500})), '0'), 'U'),
       ELT(1 + CRC32(CONCAT(@seed, 'vl', seq)) % 5, 'TS', 'SA', 'Accesso', 'Tirocinio TS', '')
FROM seq_1_to_{1500};

INSERT INTO mezzi(Siglamezzo, tipomezzo, Targamezzo, Stato)
SELECT CONCAT('MZ', LPAD(seq, GREATEST(2, LENGTH({30})), '0')), ELT(1 + seq % 3, 'AUTO', 'AMBULANZA', 'PULMINO'),
       CONCAT('AB', LPAD(seq, GREATEST(3, LENGTH({30})), '0'), 'CD'),
       IF(seq % 8 = 0, 'Dismesso', 'Attivo')
FROM seq_1_to_{30};

SET @v0 = (SELECT MIN(ID) FROM volontari);
SET @m0 = (SELECT MIN(ID) FROM mezzi);

-- 82 services a day (82 * scale) from ten years ago to three weeks ahead; a quarter of them social.
INSERT INTO servizi(dataservizio, orariopartenza, durata, orariovisita, cognomepz, nomepz, codicefiscale,
                    luogoprelievo, destinazionepz, servizio, tipomezzo, Idmezzo, IdAutista, IdVolontario1,
                    IdVolontario2, IdVolontario3, persone, convenzione, note)
SELECT CURDATE() - INTERVAL 3640 DAY + INTERVAL (seq DIV {82}) DAY,
       SEC_TO_TIME(6 * 3600 + (CRC32(CONCAT(@seed, 'so', seq)) % 48) * 900),
       SEC_TO_TIME(1800 + (seq % 5) * 900),
       SEC_TO_TIME(7 * 3600 + (seq % 40) * 900),
       ELT(1 + CRC32(CONCAT(@seed, 'sc', seq)) % 16, 'Conti', 'Gallo', 'Costa', 'Fontana', 'Marino', 'Greco', 'Bruno',
           'Galli', 'Lombardi', 'Moretti', 'Barbieri', 'Ferrara', 'Santoro', 'Mariani', 'Rinaldi', 'Caruso'),
       ELT(1 + CRC32(CONCAT(@seed, 'sn', seq)) % 5, 'Mario', 'Lucia', 'Giorgio', 'Rosa', 'Franco'),
       CONCAT('PZNTST', LPAD(seq % {100000}, GREATEST(5, LENGTH({100000-1})), '0'), 'X'),
       'Domicilio', ELT(1 + seq % 4, 'Ospedale di Valdrena', 'Policlinico', 'Casa di cura', 'Poliambulatorio'),
       ELT(1 + seq % 4, 'VISITA OCULISTICA', 'DIMISSIONE', 'RICOVERO', 'DIALISI'),
       ELT(1 + seq % 3, 'AUTO', 'AMB. ORD.', 'PULMINO'),
       IF(seq % 17 = 0, 0, @m0 + CRC32(CONCAT(@seed, 'sm', seq)) % {30}),
       IF(seq % 13 = 0, 0, @v0 + CRC32(CONCAT(@seed, 'sa', seq)) % {1500}),
       @v0 + CRC32(CONCAT(@seed, 's1', seq)) % {1500},
       IF(seq % 3 = 0, @v0 + CRC32(CONCAT(@seed, 's2', seq)) % {1500}, 0),
       0, 2, ELT(1 + CRC32(CONCAT(@seed, 'sk', seq)) % 4, 'Y', 'N', 'S', 'Y'), ''
FROM seq_1_to_{300000};

-- Clock records: ten years, closed, of a few hours each; one every 788 seconds at scale 1.
INSERT INTO cartellini(codice, nome, entrata, uscita, tempo, tipo)
SELECT @v0 + CRC32(CONCAT(@seed, 'cv', seq)) % {1500}, '',
       NOW() - INTERVAL 3650 DAY + INTERVAL (seq * 788 DIV {1}) SECOND,
       NOW() - INTERVAL 3650 DAY + INTERVAL (seq * 788 DIV {1} + 10800) SECOND,
       '03:00:00', ELT(1 + seq % 3, 'SAN', 'SOC', 'FOR')
FROM seq_1_to_{400000};

-- Shifts: 16 rows a day (16 * scale, on 4 * scale vehicles) for the last ten years and the coming weeks.
INSERT INTO Turni(DATA, TIPO, ORAI, ORAF, IDV, MEZZO)
SELECT CURDATE() - INTERVAL 3720 DAY + INTERVAL (seq DIV {16}) DAY,
       ELT(1 + seq % 2, 'Feriale', 'Festivo'),
       ELT(1 + (seq % 16) DIV 4, '08:00', '14:00', '20:00', '02:00'),
       ELT(1 + (seq % 16) DIV 4, '14:00', '20:00', '02:00', '08:00'),
       IF(seq % 23 = 0, 0, @v0 + CRC32(CONCAT(@seed, 'tv', seq)) % {1500}),
       CONCAT('MZ', LPAD(1 + seq % {4}, GREATEST(2, LENGTH({30})), '0'))
FROM seq_1_to_{60000};

INSERT INTO Farmaci(CODICE, NOME, DESCRIZIONE, PRODUTTORE, EAN, SCORTA, QUANTITA)
SELECT CONCAT('ART', LPAD(seq, GREATEST(4, LENGTH({400})), '0')),
       CONCAT(ELT(1 + seq % 10, 'Garza', 'Cerotto', 'Siringa', 'Guanti', 'Benda', 'Soluzione', 'Ago', 'Cannula',
                  'Maschera', 'Telo'), ' ', seq),
       CONCAT('Articolo di consumo ', seq), ELT(1 + seq % 4, 'Alfa Medical', 'Betafarm', 'Gamma Sanitaria', 'Delta'),
       LPAD(8000000000000 + seq, 13, '0'), 10 + seq % 20, 0
FROM seq_1_to_{400};

SET @f0 = (SELECT MIN(ID) FROM Farmaci);

-- Stock: 60,000 lots (60,000 * scale), each with one unload; lots loaded in the last 45 days are still open.
INSERT INTO Movimenti(IDF, IDV, QUANTITA, Q_USATA, RIFE, SCADENZA, IDM, DATA)
SELECT @f0 + CRC32(CONCAT(@seed, 'mf', seq)) % {400}, @v0 + seq % {1500},
       10 + seq % 40, IF(seq > {59400} OR seq % 1000 = 0, seq % 10, 10 + seq % 40), CONCAT('DDT ', seq),
       CURDATE() - INTERVAL 3650 DAY + INTERVAL (seq * 3650 DIV {60000} + 400) DAY,
       NULL, NOW() - INTERVAL 3650 DAY + INTERVAL (seq * 3650 DIV {60000}) DAY
FROM seq_1_to_{60000};
INSERT INTO Movimenti(IDF, IDV, QUANTITA, Q_USATA, RIFE, SCADENZA, IDM, DATA)
SELECT IDF, IDV, -Q_USATA, 0, '', SCADENZA, ID, DATA + INTERVAL 1 DAY FROM Movimenti WHERE IDM IS NULL;

INSERT INTO checklist(IDM, IDV, QUANTITA, IDF, SCADENZA, POSIZIONE)
SELECT @m0 + seq % {30}, 0, 1 + seq % 4, @f0 + seq % {400}, CURDATE() + INTERVAL (seq % 400) DAY,
       ELT(1 + seq % 3, 'Vano 1', 'Vano 2', 'Zaino')
FROM seq_1_to_{600};

INSERT INTO Eventi(EVENTO, MISSIONE, DATA, DATAF, LUOGO, DESCRIZIONE)
SELECT 'SI', '', CURDATE() - INTERVAL 3650 DAY + INTERVAL (seq * 3650 DIV {2000}) DAY,
       CURDATE() - INTERVAL 3650 DAY + INTERVAL (seq * 3650 DIV {2000} + seq % 3) DAY, 'Valdrena', CONCAT('Evento ', seq)
FROM seq_1_to_{2000};
SET @e0 = (SELECT MIN(ID) FROM Eventi);
INSERT INTO Eve_Vol(ID_EV, ID_VOL, ORAI, ORAF, DATA_SER)
SELECT @e0 + seq DIV 6, @v0 + CRC32(CONCAT(@seed, 'ev', seq)) % {1500}, '09:00', '18:00', NULL
FROM seq_0_to_{12000-1};

INSERT INTO donatori(stato, Nome, Sesso, Datadinascita, Codicefiscale, GRUPPO)
SELECT IF(seq % 9 = 0, 'SOSPESO', 'ATTIVO'),
       CONCAT(ELT(1 + CRC32(CONCAT(@seed, 'dc', seq)) % 12, 'Rossi', 'Bianchi', 'Verdi', 'Neri', 'Russo', 'Ferrari',
                  'Esposito', 'Romano', 'Colombo', 'Ricci', 'Marino', 'Greco'),
              ' ', ELT(1 + seq % 7, 'Anna', 'Marco', 'Luca', 'Giulia', 'Paolo', 'Sara', 'Elena'), ' ', LPAD(seq, GREATEST(4, LENGTH({5000})), '0')),
       IF(seq % 2 = 0, 'M', 'F'), '1970-01-01' + INTERVAL ((seq - 1) * 3 % 15000 + 3) DAY,
       CONCAT('DNRTST70A01H', LPAD(seq, GREATEST(4, LENGTH({5000})), '0')),
       ELT(1 + seq % 4, 'A+', '0+', 'B+', 'AB-')
FROM seq_1_to_{5000};
SET @d0 = (SELECT MIN(ID) FROM donatori);
INSERT INTO donazioni(IDDONATORE, DATA, QUANTITA, TIPO)
SELECT @d0 + seq % {5000}, CURDATE() - INTERVAL 3650 DAY + INTERVAL (seq * 3650 DIV {60000}) DAY, 450,
       ELT(1 + seq % 3, 'SI', 'PL', 'PI')
FROM seq_1_to_{60000};

INSERT INTO Visite(MEDICO, DATA, ORAINIZIO, ORAFINE, LUOGO, DESCRIZIONE, DURATA)
SELECT CONCAT('Dott. Medico ', 1 + seq % {20}), CURDATE() - INTERVAL 3600 DAY + INTERVAL (seq * 3650 DIV {5000}) DAY,
       '09:00:00', '12:00:00', 'Sede', '', 15
FROM seq_1_to_{5000};
SET @w0 = (SELECT MIN(ID) FROM Visite);
INSERT INTO Appuntamenti(IDVISITA, ORA, NOME, TELEFONO)
SELECT @w0 + seq DIV 12, TIME_FORMAT(SEC_TO_TIME(9 * 3600 + (seq % 12) * 900), '%H:%i'),
       IF(seq % 4 = 0, '', CONCAT('Paziente ', seq)), ''
FROM seq_0_to_{60000-1};

-- Deadlines: identity documents (a second one for a third of the people) and licences due
-- from months ago to years ahead, the vehicles' inspections, and four qualifications a
-- person, renewed every two years over the ten years (30,000 rows).
UPDATE volontari
SET ScadDoc = CURDATE() - INTERVAL 200 DAY + INTERVAL (CRC32(CONCAT(@seed, 'dd', ID - @v0)) % 3650) DAY,
    ScadDoc2 = IF((ID - @v0) % 3 = 0, CURDATE() - INTERVAL 200 DAY + INTERVAL (CRC32(CONCAT(@seed, 'd2', ID - @v0)) % 3650) DAY,
                  '1000-01-01'),
    SCADPATVLM = IF(PATVLM = '', NULL, CURDATE() - INTERVAL 100 DAY + INTERVAL (CRC32(CONCAT(@seed, 'dp', ID - @v0)) % 1825) DAY),
    STATOPATVLM = IF(PATVLM = '', NULL, 'Valida');
UPDATE mezzi SET Revisione = CURDATE() - INTERVAL 30 DAY + INTERVAL (CRC32(CONCAT(@seed, 'rv', ID - @m0)) % 730) DAY;
INSERT INTO Titoli(IDVOLONTARIO, CODICE, DATAESAME, SCADENZA)
SELECT @v0 + seq % {1500}, ELT(1 + (seq DIV {1500}) % 4, 'BLSD', 'PTC', 'GUIDA', 'RADIO'),
       CURDATE() - INTERVAL 3650 DAY + INTERVAL ((seq DIV {6000}) * 730 + CRC32(CONCAT(@seed, 'ti', seq)) % 730) DAY,
       CURDATE() - INTERVAL 2920 DAY + INTERVAL ((seq DIV {6000}) * 730 + CRC32(CONCAT(@seed, 'ti', seq)) % 730) DAY
FROM seq_0_to_{30000-1};

ANALYZE TABLE servizi, volontari, cartellini, Turni, Movimenti, Farmaci, donatori, donazioni, Eve_Vol, Eventi, mezzi, Titoli;
