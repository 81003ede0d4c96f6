# resave.praat IN OUT: reads the object file IN and saves it as a text file OUT, as Praat writes.
form Resave
  sentence in
  sentence out
endform
Read from file: in$
Save as text file: out$
