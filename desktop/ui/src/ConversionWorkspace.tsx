// The converter's form. It holds the form values; the page above it runs the actions and
// owns the lines shown under the buttons.
import { useForm } from 'react-hook-form';
import { inputFormats, outputFormats } from './formats';
import { formDefaults, type FormValues } from './formValues';

interface Props {
  busy: boolean;
  errorLine: string | null;
  batchLine: string | null;
  bundlePath: string | null;
  onConvert: (values: FormValues) => void;
  onBatch: (values: FormValues) => void;
}

// The options of a format select: each word shown in upper case and sent as written.
const formatOptions = (choices: readonly string[]) =>
  choices.map((format) => (
    <option key={format} value={format}>
      {format.toUpperCase()}
    </option>
  ));

export function ConversionWorkspace({ busy, errorLine, batchLine, bundlePath, onConvert, onBatch }: Props) {
  const { register, handleSubmit, getValues } = useForm<FormValues>({ defaultValues: formDefaults });

  return (
    <form className="panel" onSubmit={handleSubmit(onConvert)}>
      <h2>Conversion Workspace</h2>
      <label>
        Input Format
        <select {...register('inputFormat')}>{formatOptions(inputFormats)}</select>
      </label>
      <label>
        Output Format
        <select {...register('outputFormat')}>{formatOptions(outputFormats)}</select>
      </label>
      <label>
        Raw Input
        <textarea rows={10} {...register('raw')} />
      </label>
      <div className="two-col">
        <label>
          Rename From
          <input {...register('renameFrom')} />
        </label>
        <label>
          Rename To
          <input {...register('renameTo')} />
        </label>
      </div>
      <div className="two-col">
        <label>
          Category Merchant
          <input {...register('categoryMerchant')} />
        </label>
        <label>
          Category
          <input {...register('category')} />
        </label>
      </div>
      <label>
        Split Template Merchant Contains
        <input {...register('splitMerchant')} />
      </label>
      <div className="checkboxes">
        <label>
          <input type="checkbox" {...register('autoFixDuplicateFitid')} />
          {' Auto-fix duplicate FITID'}
        </label>
      </div>
      <div className="actions">
        <button type="submit" disabled={busy}>
          {busy ? 'Processing...' : 'Convert + Validate'}
        </button>
        <button type="button" className="ghost" disabled={busy} onClick={() => onBatch(getValues())}>
          Run Batch (2 files)
        </button>
      </div>
      {errorLine !== null && <p className="error">{errorLine}</p>}
      {batchLine !== null && <p className="info">{batchLine}</p>}
      {bundlePath !== null && <p className="info">{`Bug bundle saved to: ${bundlePath}`}</p>}
    </form>
  );
}
