-- ===== schema/01_core.sql
-- Core tables: people and user accounts, vehicles, coded lists, settings,
-- audit log and the places offered for transports.
-- Every table: InnoDB, utf8mb4 with a case-insensitive collation, an integer
-- key assigned by the server. No foreign key constraints: the program stores
-- 0 for "none" in its key columns.
-- Text columns are NOT NULL with the empty text as default: the program
-- binds an empty text as an empty string, never as NULL.
-- Dates and times that may be missing are NULL.

CREATE TABLE volontari (
  ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  Nome VARCHAR(100) NOT NULL DEFAULT '',
  stato VARCHAR(30) NOT NULL DEFAULT 'Attivo',
  TIPO VARCHAR(30) NOT NULL DEFAULT '',
  LivelloA1 VARCHAR(30) NOT NULL DEFAULT '',
  Utente VARCHAR(100) NOT NULL DEFAULT '',
  Password VARCHAR(100) NOT NULL DEFAULT '',
  LivelloF INT NOT NULL DEFAULT 0,
  LivelloM INT NOT NULL DEFAULT 0,
  LivelloS INT NOT NULL DEFAULT 0,
  LivelloV INT NOT NULL DEFAULT 0,
  LivelloA INT NOT NULL DEFAULT 0,
  LivelloP INT NOT NULL DEFAULT 0,
  Livello SMALLINT NOT NULL DEFAULT 0,
  Cellulare VARCHAR(50) NOT NULL DEFAULT '',
  Cellulare2 VARCHAR(50) NOT NULL DEFAULT '',
  Telefono VARCHAR(50) NOT NULL DEFAULT '',
  Indirizzo VARCHAR(150) NOT NULL DEFAULT '',
  CAP VARCHAR(10) NOT NULL DEFAULT '',
  Citta VARCHAR(100) NOT NULL DEFAULT '',
  Provincia VARCHAR(10) NOT NULL DEFAULT '',
  Mail VARCHAR(150) NOT NULL DEFAULT '',
  Mail2 VARCHAR(150) NOT NULL DEFAULT '',
  Sesso VARCHAR(5) NOT NULL DEFAULT '',
  Luogodinascita VARCHAR(100) NOT NULL DEFAULT '',
  -- the date of birth is kept as the text typed (dd/mm/yyyy)
  Datadinascita VARCHAR(20) NOT NULL DEFAULT '',
  Titolodistudio VARCHAR(100) NOT NULL DEFAULT '',
  Professione VARCHAR(100) NOT NULL DEFAULT '',
  Codicefiscale VARCHAR(32) NOT NULL DEFAULT '',
  -- yes-flags: SI or the empty text
  Area1 VARCHAR(5) NOT NULL DEFAULT '',
  Area2 VARCHAR(5) NOT NULL DEFAULT '',
  Area3 VARCHAR(5) NOT NULL DEFAULT '',
  Area4 VARCHAR(5) NOT NULL DEFAULT '',
  Area5 VARCHAR(5) NOT NULL DEFAULT '',
  Area6 VARCHAR(5) NOT NULL DEFAULT '',
  Ordinarie VARCHAR(5) NOT NULL DEFAULT '',
  Emergenza VARCHAR(5) NOT NULL DEFAULT '',
  Opem VARCHAR(5) NOT NULL DEFAULT '',
  OpemN VARCHAR(5) NOT NULL DEFAULT '',
  NoAmbulanza VARCHAR(5) NOT NULL DEFAULT '',
  SerCivile VARCHAR(5) NOT NULL DEFAULT '',
  -- identity documents: an empty date is kept as 1000-01-01
  TipoDoc VARCHAR(50) NOT NULL DEFAULT '',
  Documento VARCHAR(50) NOT NULL DEFAULT '',
  EnteDoc VARCHAR(100) NOT NULL DEFAULT '',
  DataDoc DATE NULL DEFAULT '1000-01-01',
  ScadDoc DATE NULL DEFAULT '1000-01-01',
  TipoDoc2 VARCHAR(50) NOT NULL DEFAULT '',
  Documento2 VARCHAR(50) NOT NULL DEFAULT '',
  EnteDoc2 VARCHAR(100) NOT NULL DEFAULT '',
  DataDoc2 DATE NULL DEFAULT '1000-01-01',
  ScadDoc2 DATE NULL DEFAULT '1000-01-01',
  -- driving licence of the organisation: categories as digits, e.g. 4 or 45
  PATVLM VARCHAR(20) NOT NULL DEFAULT '',
  PATVLMN VARCHAR(50) NOT NULL DEFAULT '',
  ESAMEPATVLM DATE NULL DEFAULT NULL,
  SCADPATVLM DATE NULL DEFAULT NULL,
  -- NULL while the person never had a licence state ("No Patente" lists them)
  STATOPATVLM VARCHAR(30) NULL DEFAULT NULL,
  NOTEP TEXT NOT NULL DEFAULT '',
  Peso SMALLINT NOT NULL DEFAULT 0,
  Altezza SMALLINT NOT NULL DEFAULT 0,
  Note TEXT NOT NULL DEFAULT '',
  NoteI TEXT NOT NULL DEFAULT '',
  MOBILE_UTN VARCHAR(100) NOT NULL DEFAULT '',
  MOBILE_PAS VARCHAR(100) NOT NULL DEFAULT '',
  TUTOR VARCHAR(100) NOT NULL DEFAULT '',
  KEY ix_volontari_nome (Nome),
  KEY ix_volontari_utente (Utente),
  KEY ix_volontari_codicefiscale (Codicefiscale),
  KEY ix_volontari_stato (stato, Nome),
  KEY ix_volontari_livelloa1 (LivelloA1),
  KEY ix_volontari_scadpatvlm (SCADPATVLM),
  KEY ix_volontari_statopatvlm (STATOPATVLM)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE mezzi (
  ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  Siglamezzo VARCHAR(50) NOT NULL DEFAULT '',
  tipomezzo VARCHAR(50) NOT NULL DEFAULT '',
  Targamezzo VARCHAR(20) NOT NULL DEFAULT '',
  Marca VARCHAR(50) NOT NULL DEFAULT '',
  Modello VARCHAR(50) NOT NULL DEFAULT '',
  immatricolazione DATE NULL DEFAULT NULL,
  Telaio VARCHAR(50) NOT NULL DEFAULT '',
  Stato VARCHAR(30) NOT NULL DEFAULT 'Attivo',
  Revisione DATE NULL DEFAULT NULL,
  KEY ix_mezzi_siglamezzo (Siglamezzo),
  KEY ix_mezzi_stato (Stato, tipomezzo),
  KEY ix_mezzi_revisione (Revisione)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Coded lists, one per TIPO letter (see 80_lists.sql). The ID gives the
-- display order of list E.
CREATE TABLE Elenchi (
  ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  CODICE VARCHAR(20) NOT NULL DEFAULT '',
  DESCRIZIONE VARCHAR(100) NOT NULL DEFAULT '',
  TIPO VARCHAR(1) NOT NULL DEFAULT '',
  KEY ix_elenchi_codice (TIPO, CODICE),
  KEY ix_elenchi_descrizione (TIPO, DESCRIZIONE),
  KEY ix_elenchi_codice_only (CODICE)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Settings shared by every workstation: one row per key.
CREATE TABLE Dati (
  ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  NOME VARCHAR(50) NOT NULL DEFAULT '',
  VALORE TEXT NOT NULL DEFAULT '',
  UNIQUE KEY ux_dati_nome (NOME)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Audit log: the program inserts POSTAZIONE and TESTO, the server the rest.
CREATE TABLE LogVlm (
  ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  DATAORA DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  POSTAZIONE VARCHAR(100) NOT NULL DEFAULT '',
  TESTO TEXT NOT NULL DEFAULT '',
  KEY ix_logvlm_dataora (DATAORA)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Places offered as departure and destination of a transport.
CREATE TABLE destinazioni (
  ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  destinaz VARCHAR(150) NOT NULL DEFAULT '',
  KEY ix_destinazioni_destinaz (destinaz)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ===== schema/02_services.sql
-- Transport services and vehicle stand-bys.

-- One row per transport service. Data is the insertion day, filled by the
-- server. dataservizio holds the day of the service at midnight: it is a
-- DATETIME so that the day plus a departure TIME gives the start moment
-- (as the history of a person does), while comparisons with a date and
-- date(dataservizio) keep working. Times are TIME values written as hh:mm.
-- Flags pzcammina, portantina, barella, seggiolina hold Y or N.
-- convenzione: S social, N private, Y under agreement. It has no NULL:
-- a save without a kind of service fails.
CREATE TABLE servizi (
  ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  Data DATE NULL DEFAULT (curdate()),
  dataservizio DATETIME NULL DEFAULT NULL,
  orariopartenza TIME NULL DEFAULT NULL,
  durata TIME NULL DEFAULT NULL,
  orariovisita TIME NULL DEFAULT NULL,
  cognomepz VARCHAR(100) NOT NULL DEFAULT '',
  nomepz VARCHAR(100) NOT NULL DEFAULT '',
  codicefiscale VARCHAR(32) NOT NULL DEFAULT '',
  cognomecampanello VARCHAR(100) NOT NULL DEFAULT '',
  indirizzoabitazione VARCHAR(150) NOT NULL DEFAULT '',
  comuneabitazione VARCHAR(100) NOT NULL DEFAULT '',
  pianoabitazione VARCHAR(30) NOT NULL DEFAULT '',
  telefonoab VARCHAR(50) NOT NULL DEFAULT '',
  pesopz VARCHAR(10) NOT NULL DEFAULT '0',
  luogoprelievo VARCHAR(150) NOT NULL DEFAULT '',
  destinazionepz VARCHAR(150) NOT NULL DEFAULT '',
  servizio VARCHAR(100) NOT NULL DEFAULT '',
  tipomezzo VARCHAR(50) NOT NULL DEFAULT '',
  Idmezzo INT NOT NULL DEFAULT 0,
  IdAutista INT NOT NULL DEFAULT 0,
  IdVolontario1 INT NOT NULL DEFAULT 0,
  IdVolontario2 INT NOT NULL DEFAULT 0,
  IdVolontario3 INT NOT NULL DEFAULT 0,
  persone INT NOT NULL DEFAULT 2,
  pzcammina VARCHAR(1) NOT NULL DEFAULT 'N',
  portantina VARCHAR(1) NOT NULL DEFAULT 'N',
  barella VARCHAR(1) NOT NULL DEFAULT 'N',
  seggiolina VARCHAR(1) NOT NULL DEFAULT 'N',
  convenzione VARCHAR(1) NOT NULL DEFAULT 'N',
  NRE VARCHAR(50) NOT NULL DEFAULT '',
  note TEXT NOT NULL DEFAULT '',
  OraPS TIME NULL DEFAULT NULL,
  OraAO TIME NULL DEFAULT NULL,
  OraPO TIME NULL DEFAULT NULL,
  OraAD TIME NULL DEFAULT NULL,
  OraLO TIME NULL DEFAULT NULL,
  OraRS TIME NULL DEFAULT NULL,
  KEY ix_servizi_data (dataservizio, orariopartenza),
  KEY ix_servizi_convenzione (convenzione, dataservizio),
  KEY ix_servizi_mezzo (Idmezzo, dataservizio),
  KEY ix_servizi_autista (IdAutista, dataservizio),
  KEY ix_servizi_vol1 (IdVolontario1, dataservizio),
  KEY ix_servizi_vol2 (IdVolontario2, dataservizio),
  KEY ix_servizi_vol3 (IdVolontario3, dataservizio),
  KEY ix_servizi_cognomepz (cognomepz),
  KEY ix_servizi_servizio (servizio)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Stand-by of a vehicle on a day: durata is the end time, not a length.
-- siglamezzo is the code of the vehicle as written in mezzi, not its key.
CREATE TABLE standby (
  ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  dataservizio DATETIME NULL DEFAULT NULL,
  orainizio TIME NULL DEFAULT NULL,
  durata TIME NULL DEFAULT NULL,
  siglamezzo VARCHAR(50) NOT NULL DEFAULT '',
  tiposervizio VARCHAR(50) NOT NULL DEFAULT '',
  KEY ix_standby_data (dataservizio),
  KEY ix_standby_siglamezzo (siglamezzo, dataservizio)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ===== schema/03_volunteers.sql
-- Volunteer register: clothing, clock records, qualifications.

-- Clothing handed out to a person (IDV = volontari.ID).
CREATE TABLE Vestiti (
  ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  IDV INT NOT NULL DEFAULT 0,
  CAPO VARCHAR(100) NOT NULL DEFAULT '',
  TAGLIA VARCHAR(20) NOT NULL DEFAULT '',
  DATACONS DATETIME NULL DEFAULT NULL,
  DATARESO DATETIME NULL DEFAULT NULL,
  KEY ix_vestiti_idv (IDV, DATACONS)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Clock records of the time clock: a person is on duty while uscita is NULL.
-- tipo is the activity code chosen at clock-in (three characters).
CREATE TABLE cartellini (
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  codice INT NOT NULL DEFAULT 0,
  nome VARCHAR(100) NOT NULL DEFAULT '',
  entrata DATETIME NULL DEFAULT NULL,
  uscita DATETIME NULL DEFAULT NULL,
  tempo TIME NULL DEFAULT NULL,
  tipo VARCHAR(3) NOT NULL DEFAULT '',
  KEY ix_cartellini_codice (codice, entrata),
  KEY ix_cartellini_uscita (uscita)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Qualifications of a person. CODICE is a code of list A of Elenchi.
-- SCADENZA is NULL when the qualification does not expire.
CREATE TABLE Titoli (
  ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  IDVOLONTARIO INT NOT NULL DEFAULT 0,
  CODICE VARCHAR(20) NOT NULL DEFAULT '',
  DATAESAME DATE NULL DEFAULT NULL,
  LUOGO VARCHAR(100) NOT NULL DEFAULT '',
  NMRATTESTATO VARCHAR(50) NOT NULL DEFAULT '',
  SCADENZA DATE NULL DEFAULT NULL,
  KEY ix_titoli_idvolontario (IDVOLONTARIO, DATAESAME),
  KEY ix_titoli_codice (CODICE)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ===== schema/04_shifts.sql
-- Shift roster, its import staging table, shift slots and availability.

-- One row per volunteer, shift and day of the imported roster.
-- ORAI and ORAF are the texts of the sheet normalised to hh:mm (a cell
-- without a dash leaves the start empty), so they are kept as text.
-- IDV is 0 when no volunteer matched the name of the sheet.
CREATE TABLE Turni (
  ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  DATA DATE NULL DEFAULT NULL,
  TIPO VARCHAR(50) NOT NULL DEFAULT '',
  ORAI VARCHAR(10) NOT NULL DEFAULT '',
  ORAF VARCHAR(10) NOT NULL DEFAULT '',
  IDV INT NOT NULL DEFAULT 0,
  MEZZO VARCHAR(50) NOT NULL DEFAULT '',
  KEY ix_turni_data (DATA, MEZZO, ORAI),
  KEY ix_turni_idv (IDV, DATA)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Staging table of the roster import: one row per line of the sheet, in
-- file order (the key follows the order of loading).
CREATE TABLE TurniTmp (
  ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  Giorno VARCHAR(255) NOT NULL DEFAULT '',
  `WEEKDAY` VARCHAR(255) NOT NULL DEFAULT '',
  TIPO VARCHAR(255) NOT NULL DEFAULT '',
  T1 VARCHAR(255) NOT NULL DEFAULT '',
  T2 VARCHAR(255) NOT NULL DEFAULT '',
  T3 VARCHAR(255) NOT NULL DEFAULT '',
  T4 VARCHAR(255) NOT NULL DEFAULT '',
  T5 VARCHAR(255) NOT NULL DEFAULT '',
  T6 VARCHAR(255) NOT NULL DEFAULT '',
  T7 VARCHAR(255) NOT NULL DEFAULT '',
  T8 VARCHAR(255) NOT NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Shift slots. GIORNO: 1 to 10 a code of list G of Elenchi (1 Sunday to
-- 7 Saturday), from 11 on a date as days counted from 30/12/1899.
-- ATTIVO N marks a slot no longer offered, any other value an active one.
CREATE TABLE OrariTurni (
  ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  TIPO VARCHAR(20) NOT NULL DEFAULT '',
  DESCRIZ VARCHAR(100) NOT NULL DEFAULT '',
  GIORNO INT NOT NULL DEFAULT 0,
  ORAI TIME NULL DEFAULT NULL,
  ORAF TIME NULL DEFAULT NULL,
  ATTIVO VARCHAR(1) NOT NULL DEFAULT 'S',
  KEY ix_orariturni_giorno (ATTIVO, GIORNO, TIPO, ORAI)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Availability. Slot rows: IDV and IDT (OrariTurni.ID). Period rows: IDV,
-- the dates, the times and the weekday flags (S or N, Monday to Sunday),
-- IDT NULL. TIPO tells a period of availability ('Disponibile') from a
-- period of absence ('Assente'); slot rows are availabilities.
CREATE TABLE disponibilita (
  ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  IDV INT NOT NULL DEFAULT 0,
  IDT INT NULL DEFAULT NULL,
  TIPO VARCHAR(15) NOT NULL DEFAULT 'Disponibile',
  DATAI DATE NULL DEFAULT NULL,
  DATAF DATE NULL DEFAULT NULL,
  ORAI TIME NULL DEFAULT NULL,
  ORAF TIME NULL DEFAULT NULL,
  GSLU VARCHAR(1) NOT NULL DEFAULT 'N',
  GSMA VARCHAR(1) NOT NULL DEFAULT 'N',
  GSME VARCHAR(1) NOT NULL DEFAULT 'N',
  GSGI VARCHAR(1) NOT NULL DEFAULT 'N',
  GSVE VARCHAR(1) NOT NULL DEFAULT 'N',
  GSSA VARCHAR(1) NOT NULL DEFAULT 'N',
  GSDO VARCHAR(1) NOT NULL DEFAULT 'N',
  KEY ix_disponibilita_idv (IDV, IDT),
  KEY ix_disponibilita_idt (IDT)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ===== schema/05_stock.sql
-- Stock of medicines and materials, their lots and the vehicle checklists.

-- Articles. QUANTITA is the running total changed by every load and unload.
CREATE TABLE Farmaci (
  ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  CODICE VARCHAR(50) NOT NULL DEFAULT '',
  NOME VARCHAR(100) NOT NULL DEFAULT '',
  DESCRIZIONE VARCHAR(255) NOT NULL DEFAULT '',
  PRODUTTORE VARCHAR(100) NOT NULL DEFAULT '',
  EAN VARCHAR(30) NOT NULL DEFAULT '',
  SCORTA INT NOT NULL DEFAULT 0,
  QUANTITA INT NOT NULL DEFAULT 0,
  KEY ix_farmaci_nome (NOME),
  KEY ix_farmaci_codice (CODICE),
  KEY ix_farmaci_ean (EAN)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Movements. A lot row has QUANTITA 0 or more and IDM NULL. An unload row
-- has a negative QUANTITA and IDM = the ID of its lot row. Q_USATA is the
-- quantity already taken from a lot. DATA is the moment of insertion,
-- filled by the server.
CREATE TABLE Movimenti (
  ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  IDF INT NOT NULL DEFAULT 0,
  IDV INT NOT NULL DEFAULT 0,
  QUANTITA INT NOT NULL DEFAULT 0,
  Q_USATA INT NOT NULL DEFAULT 0,
  RIFE VARCHAR(100) NOT NULL DEFAULT '',
  SCADENZA DATE NULL DEFAULT NULL,
  IDM INT NULL DEFAULT NULL,
  DATA DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  KEY ix_movimenti_idf (IDF, DATA),
  KEY ix_movimenti_idm (IDM),
  KEY ix_movimenti_scadenza (SCADENZA)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Equipment list of each vehicle (IDM = mezzi.ID, IDF = Farmaci.ID).
CREATE TABLE checklist (
  ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  IDM INT NOT NULL DEFAULT 0,
  IDV INT NOT NULL DEFAULT 0,
  QUANTITA INT NOT NULL DEFAULT 0,
  IDF INT NOT NULL DEFAULT 0,
  SCADENZA DATE NULL DEFAULT NULL,
  POSIZIONE VARCHAR(50) NOT NULL DEFAULT '',
  KEY ix_checklist_idm (IDM, SCADENZA),
  KEY ix_checklist_idf (IDF),
  KEY ix_checklist_scadenza (SCADENZA)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ===== schema/06_vehicles.sql
-- Maintenance log of the vehicles (IDMEZZO = mezzi.ID).
CREATE TABLE Manutenzioni (
  ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  IDMEZZO INT NOT NULL DEFAULT 0,
  DATA DATE NULL DEFAULT NULL,
  MECCANICO VARCHAR(100) NOT NULL DEFAULT '',
  SPESA DECIMAL(12,2) NOT NULL DEFAULT 0,
  TIPO VARCHAR(30) NOT NULL DEFAULT '',
  DESCRIZIONE VARCHAR(255) NOT NULL DEFAULT '',
  KEY ix_manutenzioni_idmezzo (IDMEZZO, DATA)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ===== schema/07_activities.sql
-- Activities and courses, their sessions and participants, events and
-- missions with their volunteers.

-- Activities. CODICE is a code of list C of Elenchi, TITOLO the description
-- of an entry of list A. CHIUSO is X for a closed course, a blank otherwise.
CREATE TABLE Attivita (
  ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  CODICE VARCHAR(20) NOT NULL DEFAULT '',
  DATAI DATE NULL DEFAULT NULL,
  DATAF DATE NULL DEFAULT NULL,
  LUOGO VARCHAR(100) NOT NULL DEFAULT '',
  DESCRIZIONE VARCHAR(255) NOT NULL DEFAULT '',
  TITOLO VARCHAR(100) NOT NULL DEFAULT '',
  CHIUSO VARCHAR(1) NOT NULL DEFAULT ' ',
  KEY ix_attivita_dataf (DATAF),
  KEY ix_attivita_codice (CODICE)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Sessions of an activity. TIPO is a code of list I, TITOLO a code of
-- list A: the qualification the session awards to the participants
-- judged fit (IDONEO), see the view Titolic.
CREATE TABLE incontri (
  ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  IDAttivita INT NOT NULL DEFAULT 0,
  TIPO VARCHAR(20) NOT NULL DEFAULT '',
  DATA DATE NULL DEFAULT NULL,
  LUOGO VARCHAR(100) NOT NULL DEFAULT '',
  DESCRIZIONE VARCHAR(255) NOT NULL DEFAULT '',
  TITOLO VARCHAR(20) NOT NULL DEFAULT '',
  KEY ix_incontri_idattivita (IDAttivita, TIPO),
  KEY ix_incontri_titolo (TITOLO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Participants of a session with their result (ISCRITTO, PRESENTE, IDONEO
-- or another description of list R) and certificate number.
CREATE TABLE Partecipanti (
  ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  IDINCONTRI INT NOT NULL DEFAULT 0,
  IdVolontario INT NOT NULL DEFAULT 0,
  Risultato VARCHAR(50) NOT NULL DEFAULT '',
  NMRATTESTATO VARCHAR(50) NOT NULL DEFAULT '',
  KEY ix_partecipanti_idincontri (IDINCONTRI),
  KEY ix_partecipanti_idvolontario (IdVolontario)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Events and missions. EVENTO and MISSIONE hold SI or the empty text.
-- ORAI and ORAF are hh:mm texts as typed (a mission leaves them blank).
CREATE TABLE Eventi (
  ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  EVENTO VARCHAR(5) NOT NULL DEFAULT '',
  MISSIONE VARCHAR(5) NOT NULL DEFAULT '',
  DATA DATE NULL DEFAULT NULL,
  DATAF DATE NULL DEFAULT NULL,
  LUOGO VARCHAR(100) NOT NULL DEFAULT '',
  DESCRIZIONE VARCHAR(255) NOT NULL DEFAULT '',
  ORAI VARCHAR(10) NOT NULL DEFAULT '',
  ORAF VARCHAR(10) NOT NULL DEFAULT '',
  MINIMO INT NOT NULL DEFAULT 0,
  MASSIMO INT NOT NULL DEFAULT 0,
  NOTE TEXT NOT NULL DEFAULT '',
  KEY ix_eventi_data (DATA)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Volunteers assigned to an event (ID_EV = Eventi.ID, ID_VOL = volontari.ID).
CREATE TABLE Eve_Vol (
  ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  ID_EV INT NOT NULL DEFAULT 0,
  ID_VOL INT NOT NULL DEFAULT 0,
  ORAI VARCHAR(10) NOT NULL DEFAULT '',
  ORAF VARCHAR(10) NOT NULL DEFAULT '',
  DATA_SER DATE NULL DEFAULT NULL,
  KEY ix_eve_vol_id_ev (ID_EV, ORAI),
  KEY ix_eve_vol_id_vol (ID_VOL)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ===== schema/08_donors.sql
-- Blood donors and their donations.

-- Donors. IDAGENDA is the code of the donor in the booking agenda.
CREATE TABLE donatori (
  ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  stato VARCHAR(20) NOT NULL DEFAULT 'ATTIVO',
  Nome VARCHAR(100) NOT NULL DEFAULT '',
  Cellulare VARCHAR(50) NOT NULL DEFAULT '',
  Cellulare2 VARCHAR(50) NOT NULL DEFAULT '',
  Telefono VARCHAR(50) NOT NULL DEFAULT '',
  Indirizzo VARCHAR(150) NOT NULL DEFAULT '',
  CAP VARCHAR(10) NOT NULL DEFAULT '',
  Citta VARCHAR(100) NOT NULL DEFAULT '',
  Provincia VARCHAR(10) NOT NULL DEFAULT '',
  Mail VARCHAR(150) NOT NULL DEFAULT '',
  Mail2 VARCHAR(150) NOT NULL DEFAULT '',
  Sesso VARCHAR(5) NOT NULL DEFAULT '',
  Luogodinascita VARCHAR(100) NOT NULL DEFAULT '',
  Datadinascita DATE NULL DEFAULT NULL,
  Codicefiscale VARCHAR(32) NOT NULL DEFAULT '',
  Note TEXT NOT NULL DEFAULT '',
  IDAGENDA VARCHAR(20) NOT NULL DEFAULT '',
  GRUPPO VARCHAR(10) NOT NULL DEFAULT '',
  KEY ix_donatori_nome (Nome),
  KEY ix_donatori_codicefiscale (Codicefiscale),
  KEY ix_donatori_idagenda (IDAGENDA),
  KEY ix_donatori_stato (stato),
  KEY ix_donatori_gruppo (GRUPPO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Donations. TIPO is a code of list D of Elenchi.
CREATE TABLE donazioni (
  ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  IDDONATORE INT NOT NULL DEFAULT 0,
  DATA DATE NULL DEFAULT NULL,
  QUANTITA INT NOT NULL DEFAULT 0,
  TIPO VARCHAR(5) NOT NULL DEFAULT '',
  KEY ix_donazioni_iddonatore (IDDONATORE, DATA),
  KEY ix_donazioni_data (DATA)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ===== schema/09_appointments.sql
-- Visiting specialists, their visits and the appointment slots.

CREATE TABLE Medici (
  ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  Nome VARCHAR(100) NOT NULL DEFAULT '',
  Specializzazione VARCHAR(100) NOT NULL DEFAULT '',
  Stato VARCHAR(20) NOT NULL DEFAULT 'ATTIVO',
  Note TEXT NOT NULL DEFAULT '',
  KEY ix_medici_stato (Stato, Nome)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Visits. MEDICO is the name of the specialist (not a key). DURATA is the
-- length of one appointment slot in minutes.
CREATE TABLE Visite (
  ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  MEDICO VARCHAR(100) NOT NULL DEFAULT '',
  DATA DATE NULL DEFAULT NULL,
  ORAINIZIO TIME NULL DEFAULT NULL,
  ORAFINE TIME NULL DEFAULT NULL,
  LUOGO VARCHAR(20) NOT NULL DEFAULT '',
  DESCRIZIONE TEXT NOT NULL DEFAULT '',
  DURATA INT NOT NULL DEFAULT 0,
  KEY ix_visite_medico (MEDICO, DATA),
  KEY ix_visite_data (DATA)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Appointment slots of a visit. ORA is the hh:mm text of the slot, a slot
-- is free while NOME is the empty text.
CREATE TABLE Appuntamenti (
  ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  IDVISITA INT NOT NULL DEFAULT 0,
  ORA VARCHAR(10) NOT NULL DEFAULT '',
  NOME VARCHAR(100) NOT NULL DEFAULT '',
  TELEFONO VARCHAR(50) NOT NULL DEFAULT '',
  NOTE VARCHAR(255) NOT NULL DEFAULT '',
  KEY ix_appuntamenti_idvisita (IDVISITA, ORA)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ===== schema/10_notices.sql
-- News board and document register.

CREATE TABLE Notizie (
  ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  Data DATE NULL DEFAULT NULL,
  Notizia TEXT NOT NULL DEFAULT '',
  KEY ix_notizie_data (Data)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Registered documents. FILE keeps the attached file byte for byte.
CREATE TABLE Protocollo (
  ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  DATAREG DATE NULL DEFAULT NULL,
  TITOLO VARCHAR(255) NOT NULL DEFAULT '',
  OPERATORE VARCHAR(150) NOT NULL DEFAULT '',
  NOMEFILE VARCHAR(100) NOT NULL DEFAULT '',
  `FILE` LONGBLOB NULL DEFAULT NULL,
  KEY ix_protocollo_datareg (DATAREG)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ===== schema/50_views.sql
-- Read views.

-- servizic: every column of servizi with the vehicle code and plate and the
-- names and mail addresses of the crew (driver first). Outer joins keep one
-- row per service also when the vehicle or crew keys are 0: the missing
-- values then read as empty texts.
CREATE SQL SECURITY INVOKER VIEW servizic AS
SELECT s.*,
  COALESCE(m.Siglamezzo, '') AS siglamezzo,
  COALESCE(m.Targamezzo, '') AS targamezzo,
  COALESCE(va.Nome, '') AS Autista,
  COALESCE(v1.Nome, '') AS Volontario1,
  COALESCE(v2.Nome, '') AS Volontario2,
  COALESCE(v3.Nome, '') AS Volontario3,
  COALESCE(va.Mail, '') AS Mail1,
  COALESCE(v1.Mail, '') AS Mail2,
  COALESCE(v2.Mail, '') AS Mail3,
  COALESCE(v3.Mail, '') AS Mail4
FROM servizi s
  LEFT OUTER JOIN mezzi m ON m.ID = s.Idmezzo
  LEFT OUTER JOIN volontari va ON va.ID = s.IdAutista
  LEFT OUTER JOIN volontari v1 ON v1.ID = s.IdVolontario1
  LEFT OUTER JOIN volontari v2 ON v2.ID = s.IdVolontario2
  LEFT OUTER JOIN volontari v3 ON v3.ID = s.IdVolontario3;

-- Titolic: the qualifications of every person.
-- TIP T: the rows of Titoli, with the description of their code in list A.
-- TIP C: the qualifications earned in courses, one row per participant
-- judged fit (Risultato IDONEO) in a session that awards a title (TITOLO,
-- a code of list A). These rows carry the negated key of Partecipanti, so
-- that a key never names a row of both kinds and no statement on Titoli
-- can reach them. Only T rows are edited by the program.
CREATE SQL SECURITY INVOKER VIEW Titolic AS
SELECT t.ID AS ID,
  t.IDVOLONTARIO AS IDVOLONTARIO,
  t.CODICE AS CODICE,
  COALESCE(e.DESCRIZIONE, '') AS DESCRIZIONE,
  t.DATAESAME AS DATAESAME,
  t.LUOGO AS LUOGO,
  t.NMRATTESTATO AS NMRATTESTATO,
  t.SCADENZA AS SCADENZA,
  'T' AS TIP
FROM Titoli t
  LEFT OUTER JOIN Elenchi e ON e.TIPO = 'A' AND e.CODICE = t.CODICE
UNION ALL
SELECT -p.ID AS ID,
  p.IdVolontario AS IDVOLONTARIO,
  i.TITOLO AS CODICE,
  e.DESCRIZIONE AS DESCRIZIONE,
  i.DATA AS DATAESAME,
  i.LUOGO AS LUOGO,
  p.NMRATTESTATO AS NMRATTESTATO,
  NULL AS SCADENZA,
  'C' AS TIP
FROM Partecipanti p
  JOIN incontri i ON i.ID = p.IDINCONTRI
  JOIN Elenchi e ON e.TIPO = 'A' AND e.CODICE = i.TITOLO
WHERE TRIM(p.Risultato) = 'IDONEO' AND i.TITOLO <> '' AND p.IdVolontario > 0;

-- ===== schema/80_lists.sql
-- Starting content: the coded lists, the places offered for transports and
-- the texts of the branch kept in Dati.
--
-- Keys of Dati created here (change the values to those of the branch):
--   MAIL_SCADENZE_FARMACI      recipients of the medicines and checklist
--                              expiry notice, addresses separated by a semicolon
--   MAIL_SCADENZE_PATENTI      recipients of the driving licence expiry notice
--   MAIL_VOLONTARI             mailbox of the volunteers, main recipient of
--                              the mail to the listed volunteers
--   TUTOR_TELEFONO_FERIALI     phone number of the branch to call on weekdays
--   TUTOR_REFERENTE_FERIALI_1  first name of the first weekday coordinator
--   TUTOR_REFERENTE_FERIALI_2  first name of the second weekday coordinator
--   TUTOR_REFERENTE_FESTIVI    surname and name of the weekend coordinator
--   TUTOR_TELEFONO_FESTIVI     phone number of the weekend coordinator
--   TUTOR_INCARICATO           surname and name of the person in charge of
--                              trainees, who signs the tutor mail
--   TUTOR_TELEFONO_INCARICATO  phone number of the person in charge
--   CALENDARIO                 event template address of the web calendar
--                              used by the calendar links of the crew mails
-- The keys INVIOSCADENZE, INVIOPATENTI and INVIOTUTOR (dates of the last
-- mails) are written by the program itself when it first sends.

SET NAMES utf8mb4;

-- A: qualifications (titles a person can hold or a course session awards)
INSERT INTO Elenchi (TIPO, CODICE, DESCRIZIONE) VALUES
  ('A', 'BLSD', 'BLSD - Rianimazione e Defibrillazione'),
  ('A', 'TSS', 'Trasporto Sanitario Semplice'),
  ('A', 'SAV', 'Soccorritore Avanzato 118'),
  ('A', 'TSOC', 'Trasporto Sociale'),
  ('A', 'PTC', 'PTC - Trauma Care'),
  ('A', 'GUIDA', 'Guida Mezzi di Soccorso'),
  ('A', 'OPEM', 'Operatore Emergenze Protezione Civile'),
  ('A', 'DIU', 'Diritto Internazionale Umanitario'),
  ('A', 'ISTR', 'Istruttore di Primo Soccorso');

-- C: kinds of activity and course
INSERT INTO Elenchi (TIPO, CODICE, DESCRIZIONE) VALUES
  ('C', 'CBASE', 'Corso Base Volontari'),
  ('C', 'CTSS', 'Corso Trasporto Sanitario'),
  ('C', 'CSAV', 'Corso Soccorritore Avanzato'),
  ('C', 'CBLSD', 'Corso BLSD'),
  ('C', 'CGUIDA', 'Corso Guida Sicura'),
  ('C', 'RETR', 'Aggiornamento Periodico'),
  ('C', 'ESERC', 'Esercitazione di Protezione Civile'),
  ('C', 'RIUN', 'Riunione di Gruppo'),
  ('C', 'SCUOLE', 'Attività nelle Scuole');

-- D: kinds of blood donation
INSERT INTO Elenchi (TIPO, CODICE, DESCRIZIONE) VALUES
  ('D', '00', 'Sangue Intero'),
  ('D', '01', 'Plasmaferesi'),
  ('D', '02', 'Piastrinoaferesi'),
  ('D', '03', 'Multicomponent');

-- E: activities of the time clock, shown in ID order (EM first)
INSERT INTO Elenchi (TIPO, CODICE, DESCRIZIONE) VALUES
  ('E', 'EM', 'Servizio Sanitario di Emergenza'),
  ('E', 'OR', 'Servizio Sanitario Ordinario'),
  ('E', 'SO', 'Servizio Sociale'),
  ('E', 'RI', 'Riunione'),
  ('E', 'PC', 'Protezione Civile'),
  ('E', 'SE', 'Segreteria'),
  ('E', 'FO', 'Formazione'),
  ('E', 'TT', 'Tirocinio'),
  ('E', 'TS', 'Turno in Sede'),
  ('E', 'EV', 'Eventi e Manifestazioni');

-- G: kinds of day of the shift slots, 1 to 7 the weekdays from Sunday
INSERT INTO Elenchi (TIPO, CODICE, DESCRIZIONE) VALUES
  ('G', '1', 'Domenica'),
  ('G', '2', 'Lunedì'),
  ('G', '3', 'Martedì'),
  ('G', '4', 'Mercoledì'),
  ('G', '5', 'Giovedì'),
  ('G', '6', 'Venerdì'),
  ('G', '7', 'Sabato'),
  ('G', '8', 'Feriali'),
  ('G', '9', 'Festivi'),
  ('G', '10', 'Prefestivi');

-- I: kinds of course session. These codes occur in no other list: the
-- session list of an activity joins Elenchi on the code alone.
INSERT INTO Elenchi (TIPO, CODICE, DESCRIZIONE) VALUES
  ('I', 'IS', 'ISCRIZIONE'),
  ('I', 'LEZ', 'LEZIONE'),
  ('I', 'ESA', 'ESAME'),
  ('I', 'ESE', 'ESERCITAZIONE PRATICA'),
  ('I', 'RTR', 'RETRAINING');

-- R: results of a participant in a session
INSERT INTO Elenchi (TIPO, CODICE, DESCRIZIONE) VALUES
  ('R', 'ISC', 'ISCRITTO'),
  ('R', 'PRE', 'PRESENTE'),
  ('R', 'ASS', 'ASSENTE'),
  ('R', 'IDO', 'IDONEO'),
  ('R', 'NID', 'NON IDONEO'),
  ('R', 'RIT', 'RITIRATO');

-- Places offered as departure and destination of a transport
INSERT INTO destinazioni (destinaz) VALUES
  ('Sede Velmora Valdrena'),
  ('Domicilio'),
  ('Ospedale Civile di Valdrena'),
  ('Pronto Soccorso Valdrena'),
  ('Poliambulatorio ASL Valdrena'),
  ('Centro Dialisi Valdrena'),
  ('RSA San Giuseppe'),
  ('Casa di Cura Villa dei Pini'),
  ('Ospedale di Careggi - Firenze'),
  ('Ospedale Santa Maria Nuova - Firenze'),
  ('Ospedale Pediatrico Meyer - Firenze'),
  ('Ospedale San Giovanni di Dio - Torregalli'),
  ('Policlinico Le Scotte - Siena'),
  ('Ospedale Santo Stefano - Prato'),
  ('Ospedale di Cisanello - Pisa');

-- Texts of the branch. The recipient lists are joined with CHAR(59), the
-- semicolon, so that no statement of these files holds one in a literal.
INSERT INTO Dati (NOME, VALORE) VALUES
  ('MAIL_SCADENZE_FARMACI', CONCAT_WS(CHAR(59 USING utf8mb4),
      'farmacia@valdrena.velmora.example',
      'magazzino@valdrena.velmora.example',
      'direzione.sanitaria@valdrena.velmora.example')),
  ('MAIL_SCADENZE_PATENTI', CONCAT_WS(CHAR(59 USING utf8mb4),
      'autoparco@valdrena.velmora.example',
      'segreteria@valdrena.velmora.example')),
  ('MAIL_VOLONTARI', 'volontari@valdrena.velmora.example'),
  ('TUTOR_TELEFONO_FERIALI', '0577 100200'),
  ('TUTOR_REFERENTE_FERIALI_1', 'Giulia'),
  ('TUTOR_REFERENTE_FERIALI_2', 'Marco'),
  ('TUTOR_REFERENTE_FESTIVI', 'Bianchi Paolo'),
  ('TUTOR_TELEFONO_FESTIVI', '333 1002003'),
  ('TUTOR_INCARICATO', 'Conti Elena'),
  ('TUTOR_TELEFONO_INCARICATO', '333 4005006'),
  ('CALENDARIO', 'https://calendar.google.com/calendar/event');

