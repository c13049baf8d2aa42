// The request text the untouched converter form must send, written out by hand.
export const sampleCsvJson = JSON.stringify(
  'date,description,amount,fitid,account\n' +
    '2025-10-01,Acme Coffee,-12.50,FIT-1,Checking\n' +
    '2025-10-01,Acme Coffee,-12.50,FIT-1,Checking',
);

export const defaultRequestJson =
  `{"inputFormat":"csv","outputFormat":"qbo","raw":${sampleCsvJson},"ruleSet":{` +
  '"renameRules":[{"fromContains":"Acme","to":"Acme Coffee Shop"}],' +
  '"categoryMappings":[{"merchantContains":"Coffee","category":"Meals"}],' +
  '"splitTemplates":[{"merchantContains":"Coffee","splits":[' +
  '{"memo":"Personal","amountRatio":0.5,"category":"Meals"},' +
  '{"memo":"Business","amountRatio":0.5,"category":"Meals"}]}]},' +
  '"autoFixDuplicateFitid":true,"profileName":"Default"}';
