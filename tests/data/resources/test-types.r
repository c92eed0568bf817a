// Raw data for the reader's tests.
type 'TEST' { bytes data; }
