// The format words the page offers and sends, in the order its selects show them.
// The native reader takes exactly these lower-case words.
export const inputFormats = ['csv', 'ofx', 'qfx', 'qif', 'pdf', 'qbo', 'iif'] as const;
export const outputFormats = ['qbo', 'iif', 'csv'] as const;

export type InputFormat = (typeof inputFormats)[number];
export type OutputFormat = (typeof outputFormats)[number];
